/*
 * Checks how a table of methods is matched against a declared surface, and how colour values
 * become indexes and codes. A small test class binds three members to the workbooks declaration,
 * and the tests find their ids by name and invoke them by id. Hand-made tables for the border
 * declaration, one right and four wrong, go through the same check at run time and, unless a macro
 * turns it off, at compile time too.
 */
#include <gtest/gtest.h>

#include "automation/error.h"
#include "surface/binding.h"
#include "surface/colors.h"
#include "surface/rules.h"

namespace {

using automation::Args;
using automation::Variant;

// A provider's object bound to the Workbooks declaration.
class Books : public automation::TableObject<Books> {
  public:
    Books() : TableObject(table()) {}
    void checkAvailable() {}
    static const automation::MemberTable<Books>& table() {
        constexpr surface::Method<Books> methods[] = {
            {.name = "Item", .get = &Books::item, .call = &Books::item},
            {.name = "Count", .get = &Books::count, .call = &Books::count},
            {.name = "Add", .call = &Books::count},
        };
        EXCELDATOS_CHECK_BINDING(surface::kWorkbooks, methods);
        // Built on the first call and then shared by each Books, whose constructor hands this
        // reference to the base class.
        static const automation::MemberTable<Books> t = surface::bind(surface::kWorkbooks, methods);
        return t;
    }

  private:
    // Reads args[0] without looking at the count, so it relies on invoke refusing a wrong number
    // of arguments first.
    Variant item(Args args, std::string_view) { return args[0]; }
    Variant count(Args, std::string_view) { return Variant(2); }
};

// What a provider leaves unbound, binds twice or binds with a kind the surface does not declare
// is refused when it is built.
struct Other {
    Variant get(Args, std::string_view) { return {}; }
    void put(Args, std::string_view) {}
    automation::Object* lend(Args, std::string_view) { return nullptr; }
};
using M = surface::Method<Other>;
constexpr M kMissing[] = {{.name = "LineStyle", .get = &Other::get, .put = &Other::put}};
constexpr M kExtraKind[] = {
    {.name = "LineStyle", .get = &Other::get, .put = &Other::put},
    {.name = "Weight", .get = &Other::get, .put = &Other::put, .call = &Other::get}};
// Has as many entries as the accepted table, so comparing counts alone would not catch it: the
// names must match too.
constexpr M kRenamed[] = {{.name = "LineStyle", .get = &Other::get, .put = &Other::put},
                          {.name = "Width", .get = &Other::get, .put = &Other::put}};
// Lending what the member does not read.
constexpr M kLendsWithoutGet[] = {{.name = "LineStyle", .get = &Other::get, .put = &Other::put},
                                  {.name = "Weight", .put = &Other::put, .lend = &Other::lend}};
constexpr M kBound[] = {{.name = "LineStyle", .get = &Other::get, .put = &Other::put},
                        {.name = "Weight", .get = &Other::get, .put = &Other::put}};
#ifndef EXCELDATOS_NO_CONSTEXPR_MEMBER_POINTERS
// A wrong answer here stops the build. The test below repeats the five checks for builds that
// define the macro.
static_assert(!surface::binds(surface::kBorder, kMissing));
static_assert(!surface::binds(surface::kBorder, kExtraKind));
static_assert(!surface::binds(surface::kBorder, kRenamed));
static_assert(!surface::binds(surface::kBorder, kLendsWithoutGet));
static_assert(surface::binds(surface::kBorder, kBound));
#endif

TEST(SurfaceBinding, AMisboundTableIsRefusedWhenMade) {
    EXPECT_FALSE(surface::binds(surface::kBorder, kMissing));
    EXPECT_FALSE(surface::binds(surface::kBorder, kExtraKind));
    EXPECT_FALSE(surface::binds(surface::kBorder, kRenamed));
    EXPECT_FALSE(surface::binds(surface::kBorder, kLendsWithoutGet));
    EXPECT_TRUE(surface::binds(surface::kBorder, kBound));
    // binds only answers true or false; bind makes the table and throws for the same mismatch.
    EXPECT_THROW(surface::bind(surface::kBorder, kRenamed), std::logic_error);
}

TEST(SurfaceBinding, TheTableTakesTheDeclaredIdsAndArgumentCounts) {
    automation::Ref<Books> books = automation::makeRef<Books>();
    // An id is the member's position in the declaration, which is why 0 below is Item and 2 is
    // Add.
    for (size_t i = 0; i < surface::kWorkbooks.members.size(); ++i)
        EXPECT_EQ(books->memberId(surface::kWorkbooks.members[i].name), int(i));
    Variant one(1);
    EXPECT_EQ(books->invoke(0, automation::InvokeKind::Get, Args{&one, 1}).asInt(), 1);
    // Item takes one argument, as declared; Add does not serve reads.
    EXPECT_THROW(books->invoke(0, automation::InvokeKind::Get, Args{}),
                 automation::AutomationError);
    EXPECT_THROW(books->invoke(2, automation::InvokeKind::Get, Args{}),
                 automation::AutomationError);
}

TEST(SurfaceBinding, ClassNamesFindTheirDeclarations) {
    // Compares addresses, so two declarations with one class name would fail here.
    for (const surface::ObjectDecl* o : surface::kObjects)
        EXPECT_EQ(surface::objectNamed(o->className), o);
    EXPECT_EQ(surface::objectNamed("Chart"), nullptr);
}

TEST(SurfaceColors, PaletteAndColorCodes) {
    EXPECT_EQ(surface::paletteIndexOf(surface::paletteColor(15)), 15);
    EXPECT_EQ(surface::paletteIndexOf(0x123456), surface::kNone);
    EXPECT_EQ(surface::checkColorIndex(surface::kAutomatic), 0);
    EXPECT_THROW(surface::checkColorIndex(57), automation::AutomationError);
    EXPECT_EQ(surface::colorCode(Variant(0x0000FF)), 0x0000FFu);
    // -2147483643 is 0x80000005: the high bit marks a system colour and 5 is its index.
    EXPECT_EQ(surface::colorCode(Variant(-2147483643)), 0xFFFFFFu);  // the window colour
    EXPECT_THROW(surface::colorCode(Variant(1.5)), automation::AutomationError);
    // 0x80000019 also has the high bit, but its index, 25, is refused.
    EXPECT_THROW(surface::colorCode(Variant(-2147483623)), automation::AutomationError);
}

}  // namespace
