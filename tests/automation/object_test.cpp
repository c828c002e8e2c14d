/*
 * Checks late-bound calls on automation objects: a Variant, HeldObject or link passes a member
 * name, the object resolves it, and a member table checks the kind of call and the argument count
 * before a method runs. Small table-backed classes count what reaches them, and RecordingObject
 * logs it, so the tests can tell which path a call took and whether a refused one ran anything.
 * The registry tests work on process-wide tables, so they remove what they registered before they
 * end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include "automation/member_table.h"
#include "automation/registry.h"
#include "automation/variant.h"
#include "recording_object.h"

using automation::AutomationError;
using automation::ErrorCode;
using automation::Variant;
using testing_support::RecordingObject;

namespace {

// A call that must be refused, with the message it must be refused with.
struct Refusal {
    // Printed with a failure, since the cases of a table share one loop and one source line.
    const char* label;
    std::function<void()> call;
    const char* message;
};
// N is deduced from the array, so a case added to a table runs without a count to update. A call
// that returns is recorded as a failure and the loop goes on. Only AutomationError is caught;
// another exception type leaves the helper and fails the whole test.
template <size_t N>
void expectRefusals(const Refusal (&cases)[N]) {
    for (const Refusal& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.label << ": no error";
        } catch (const AutomationError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.label;
        }
    }
}

// A minimal object with a read-only member, a writable member and a method with a by-reference
// argument.
class Counter : public automation::TableObject<Counter> {
  public:
    Counter() : TableObject(table()) {}
    static const automation::MemberTable<Counter>& table() {
        // Built on first use and shared by all Counters. Item stands first, which makes it the
        // member the empty name reaches. An entry accepts only the kinds of call it has a method
        // for; with no getArgs a read takes no arguments, and a write takes exactly one, the new
        // value.
        static const automation::MemberTable<Counter> t{
            {.name = "Item",
             .get = &Counter::item,
             .getArgs = {1, 1},
             .call = &Counter::item,
             .callArgs = {1, 1}},
            {.name = "Count", .get = &Counter::getCount},
            {.name = "Value",
             .get = &Counter::getValue,
             .getArgs = automation::kAnyArgs,
             .put = &Counter::setValue},
            {.name = "Bump", .call = &Counter::bump, .callArgs = {1, 1}},
        };
        return t;
    }
    std::string className() const override { return "Counter"; }
    // The error thrown here reaches the caller in place of an answer: with gone set, a get of Item
    // fails with "gone".
    void checkAvailable() const {
        if (gone) throw AutomationError(ErrorCode::Disconnected, "gone");
    }

    // Serves both the read and the call of Item, so 2 gives 20 either way. The member name is
    // passed on so that intArg can name it when the argument does not convert.
    Variant item(automation::Args args, std::string_view member) {
        return Variant(automation::intArg(args, 0, member) * 10);
    }
    Variant getCount(automation::Args, std::string_view) { return Variant(count); }
    Variant getValue(automation::Args, std::string_view) { return Variant(value); }
    void setValue(automation::Args args, std::string_view member) {
        value = automation::stringArg(args, 0, member);
    }
    // Returns the new count, not the argument. The argument is raised only if the caller passed it
    // by reference, so 5 becomes 6 in the caller's variable; a by-value argument is not even
    // converted to a number.
    Variant bump(automation::Args args, std::string_view) {
        ++count;
        if (args.isByRef(0)) args[0] = Variant(args[0].toInt() + 1);
        return Variant(count);
    }

    int32_t count = 0;
    std::string value;
    bool gone = false;
};

// Put, get and call each use a spelling the table does not have, and must still reach the same
// member: the text written as VALUE is read back as value, and bUmP raises Count to 1.
TEST(ObjectCalls, MembersMatchWithoutRegardToCase) {
    Variant obj(automation::makeRef<Counter>());
    obj.put("VALUE", "abc");
    EXPECT_EQ(obj.get("value").toString(), "abc");
    EXPECT_EQ(obj.call("bUmP", 0).toInt(), 1);
    EXPECT_EQ(obj.get("Count").toInt(), 1);
    EXPECT_EQ(obj.get("", 4).toInt(), 40) << "the empty name is the default member";
}

// Makes the same call twice with 5; only the byRef wrapper differs, so the different results come
// from the isByRef check in bump.
TEST(ObjectCalls, ByReferenceArgumentsAreWrittenBack) {
    Variant obj(automation::makeRef<Counter>());
    Variant n(5);
    obj.call("Bump", automation::byRef(n));
    EXPECT_EQ(n.toInt(), 6);
    Variant m(5);
    obj.call("Bump", m);
    EXPECT_EQ(m.toInt(), 5) << "a by-value argument stays unchanged";
}

TEST(ObjectCalls, MisuseIsAnAutomationErrorNamingTheMember) {
    Variant obj(automation::makeRef<Counter>());
    struct Case {
        const char* label;
        std::function<void()> call;
        ErrorCode code;
        const char* message;
    };
    // Messages count arguments from 1, so index 0 is reported as "Argument 1". In the last two
    // cases there is no object to ask for the member, so the error names the type of the value
    // instead.
    const Case cases[] = {
        {"unknown member", [&] { obj.get("Nope"); }, ErrorCode::MemberNotFound,
         "Unknown member 'Nope' of Counter"},
        {"too many arguments", [&] { obj.get("Count", 1); }, ErrorCode::BadParamCount,
         "Member 'Count' takes 0 argument(s), not 1"},
        {"read-only", [&] { obj.put("Count", 3); }, ErrorCode::MemberNotFound,
         "Member 'Count' cannot be written"},
        {"wrong type", [&] { obj.get("Item", "x"); }, ErrorCode::TypeMismatch,
         "Argument 1 of 'Item': Could not convert variant of type (String) into type (Integer)"},
        {"no object", [&] { Variant(3).get("Count"); }, ErrorCode::NoObject,
         "The value holds no automation object (it is Integer)"},
        {"null", [&] { Variant::null().call("Quit"); }, ErrorCode::NoObject,
         "The value holds no automation object (it is Null)"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.label << ": no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), c.code) << c.label;
            EXPECT_STREQ(e.what(), c.message) << c.label;
        }
    }
}

// Lookup ignores case, so it could not choose between Count and COUNT. The constructor throws, and
// no such table ever exists. The check concerns names alone: the entries here have no methods.
TEST(MemberTables, ANameDeclaredTwiceWithoutRegardToCaseIsRefused) {
    using Table = automation::MemberTable<Counter>;
    EXPECT_THROW(Table({{.name = "Count"}, {.name = "Value"}, {.name = "COUNT"}}),
                 std::logic_error);
}

// The Name is static and may remember what it resolved to. Calling a, then b, then a again shows
// that an id kept for one type is neither used on another nor spoiled by it.
TEST(ObjectCalls, CachedNameResolvesPerObjectType) {
    static const automation::Name kCount("Count");
    Variant a(automation::makeRef<Counter>());
    auto rec = automation::makeRef<RecordingObject>();
    Variant b(rec);
    EXPECT_EQ(a.get(kCount).toInt(), 0);
    b.get(kCount);  // another type: resolved again, not with Counter's id
    EXPECT_EQ(a.get(kCount).toInt(), 0);
    ASSERT_EQ(rec->calls().size(), 1u);
    // The recorder logs the name it knows for the id it was given, so a foreign id would show up
    // here as something other than Count.
    EXPECT_EQ(rec->calls()[0].name, "Count");
}

TEST(RecordingObject, RecordsCallsInOrder) {
    auto rec = automation::makeRef<RecordingObject>("Application");
    Variant app(rec);
    app.put("DisplayAlerts", true);
    app.call("Quit");
    EXPECT_EQ(rec->log(), (std::vector<std::string>{"put DisplayAlerts(True)", "call Quit()"}));
}

// Follows one ProgID through both registries, the one of classes that can be created and the one
// of running instances. Both ignore the case of the ProgID.
TEST(Registry, CreatesByProgIdAndTracksRunningInstances) {
    automation::registerClass("Test.Counter",
                              [] { return automation::ObjectRef(automation::makeRef<Counter>()); });
    automation::ObjectRef made = automation::createObject("test.COUNTER");
    EXPECT_EQ(made->className(), "Counter");

    try {
        automation::createObject("No.Such");
        ADD_FAILURE();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.code(), ErrorCode::InvalidClassString);
        EXPECT_STREQ(e.what(), "Invalid class string: 'No.Such'");
    }

    // Creating an object does not make it active: made is still held here, yet nothing is found
    // until registerActiveObject is called.
    EXPECT_THROW(automation::getActiveObject("Test.Counter"), AutomationError);
    auto first = automation::makeRef<Counter>();
    auto second = automation::makeRef<Counter>();
    // The registry is given plain pointers; first and second keep the objects alive until both
    // have been revoked.
    automation::registerActiveObject("Test.Counter", first.get());
    automation::registerActiveObject("Test.Counter", second.get());
    EXPECT_EQ(automation::getActiveObject("test.counter").get(), second.get()) << "latest wins";
    // Registrations under one ProgID lie side by side: taking back the latest uncovers the earlier
    // one instead of emptying the entry.
    automation::revokeActiveObject("Test.Counter", second.get());
    EXPECT_EQ(automation::getActiveObject("Test.Counter").get(), first.get());
    automation::revokeActiveObject("Test.Counter", first.get());
    try {
        automation::getActiveObject("Test.Counter");
        ADD_FAILURE();
    } catch (const AutomationError& e) {
        // A known class without a running instance has its own code, distinct from the
        // InvalidClassString of an unknown ProgID.
        EXPECT_EQ(e.code(), ErrorCode::OperationUnavailable);
    }
    automation::unregisterClass("Test.Counter");
    EXPECT_THROW(automation::createObject("Test.Counter"), AutomationError);
}

TEST(Registry, AnInstanceInTheTableComesBeforeTheLookupWhichMayRefuse) {
    auto outside = automation::makeRef<Counter>();
    bool refuse = false;
    // The lambda captures refuse and outside by reference, so the lookup has to be removed before
    // this test returns.
    automation::registerActiveLookup("Test.Outside", [&] {
        if (refuse) throw AutomationError(ErrorCode::OperationUnavailable, "nothing listens");
        return automation::ObjectRef(outside);
    });
    EXPECT_EQ(automation::getActiveObject("test.outside").get(), outside.get());

    auto local = automation::makeRef<Counter>();
    automation::registerActiveObject("Test.Outside", local.get());
    // The lookup would still answer with outside, so getting local shows that the table is asked
    // first.
    EXPECT_EQ(automation::getActiveObject("Test.Outside").get(), local.get());
    automation::revokeActiveObject("Test.Outside", local.get());

    // The exception of the lookup must come through with its own text, not be replaced by a
    // general "no instance" error.
    refuse = true;
    try {
        automation::getActiveObject("Test.Outside");
        ADD_FAILURE();
    } catch (const AutomationError& e) {
        EXPECT_STREQ(e.what(), "nothing listens");
    }
    // A null function removes the lookup; the throw that follows is then the registry's own, as
    // refuse is no longer consulted.
    automation::registerActiveLookup("Test.Outside", nullptr);
    EXPECT_THROW(automation::getActiveObject("Test.Outside"), AutomationError);
}

TEST(ObjectLifetime, TheCalleeIsKeptAliveDuringACall) {
    // An object that drops the caller's only other reference while serving a call.
    struct SelfDropping : RecordingObject {
        Variant* holder = nullptr;
    };
    auto obj = automation::makeRef<SelfDropping>();
    Variant holder(obj);
    obj->holder = &holder;
    SelfDropping* raw = obj.get();
    // The handler captures a plain pointer because a Ref would count as another reference and keep
    // the object alive by itself. Its assignment clears holder, the last reference outside the
    // call, while the handler is still running. Without a reference held by the call, the object
    // and this very lambda would be destroyed under it.
    obj->handle("Drop", [raw](automation::InvokeKind, automation::Args) {
        *raw->holder = Variant();
        return Variant(1);
    });
    automation::Ref<SelfDropping> keep = obj;
    // With obj and keep cleared, holder has the only reference left.
    obj = nullptr;
    keep = nullptr;
    EXPECT_EQ(holder.call("Drop").toInt(), 1);
    EXPECT_TRUE(holder.isEmpty());
}

TEST(ObjectLifetime, AHeldObjectOutlivesACalleeDroppingEveryOtherReference) {
    auto obj = automation::makeRef<RecordingObject>();
    auto held = std::make_unique<automation::HeldObject>(Variant(obj));
    RecordingObject* raw = obj.get();
    // Here the callee drops the test's own reference. HeldObject has one of its own, so the count
    // goes from two to one, apart from any reference taken for the duration of the call.
    obj->handle("Drop", [&obj](automation::InvokeKind, automation::Args) {
        obj = nullptr;
        return Variant(1);
    });
    EXPECT_EQ(held->call("Drop").toInt(), 1);
    EXPECT_EQ(raw->refCount(), 1u) << "the holder's reference is the last";
    // A further call through the holder still works; the recorder has no answer set for Count, and
    // the result reads as 0.
    EXPECT_EQ(held->get("Count").toInt(), 0);
}

// The second round meets a Name that has already failed once and must raise the same error, not
// use a remembered failure as an id. The recorder accepts any name, so the get after the loop
// shows that the failure is not carried over to another type either.
TEST(ObjectCalls, AnUnknownNameStaysUnknownWhenLookedUpAgain) {
    static const automation::Name kNope("Nope");
    Variant counter(automation::makeRef<Counter>());
    for (int i = 0; i < 2; ++i) {
        try {
            counter.get(kNope);
            ADD_FAILURE() << "lookup " << i << ": no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), ErrorCode::MemberNotFound);
            EXPECT_STREQ(e.what(), "Unknown member 'Nope' of Counter") << "lookup " << i;
        }
    }
    auto rec = automation::makeRef<RecordingObject>();
    Variant(rec).get(kNope);
    EXPECT_EQ(rec->log(), std::vector<std::string>{"get Nope()"});
}

TEST(ObjectCalls, AKeptIdIsNotUsedOnAnotherObjectAtTheSameAddress) {
    static const automation::Name kBeta("Beta");
    // Objects that are their own type key, one after the other in the same place; each is held
    // here, so that no call frees it.
    alignas(RecordingObject) unsigned char place[sizeof(RecordingObject)];
    auto* first = new (place) RecordingObject("first");
    // This extra reference keeps the count above zero when the temporary Variant goes. Otherwise
    // the object would be deleted, although its storage is a local array that did not come from
    // new.
    first->addRef();
    Variant(automation::ObjectRef(first)).get(kBeta);  // Beta is the first's member 1
    // Destroyed by hand, without freeing anything, so that second can be built in the same bytes
    // and get the same address.
    first->~RecordingObject();
    auto* second = new (place) RecordingObject("second");
    second->addRef();
    // Ids are handed out in order of first use, so Beta becomes member 2 here. Had kBeta kept id 1
    // from the first object, the log would read "get Alpha()".
    second->memberId("Alpha");  // the second's member 1
    Variant(automation::ObjectRef(second)).get(kBeta);
    EXPECT_EQ(second->log(), std::vector<std::string>{"get Beta()"});
    second->~RecordingObject();
}

TEST(MemberTables, EachKindOfCallReachesItsOwnMethodOrIsRefusedByName) {
    Variant obj(automation::makeRef<Counter>());
    obj.put("Value", "abc");
    EXPECT_EQ(obj.get("Value").toString(), "abc");
    EXPECT_EQ(obj.get("Value", 1, 2).toString(), "abc") << "any count of arguments";
    EXPECT_EQ(obj.get("Item", 2).toInt(), 20);
    EXPECT_EQ(obj.call("Item", 3).toInt(), 30);
    EXPECT_EQ(obj.call("Bump", 0).toInt(), 1);
    // A missing kind of call is reported ahead of a wrong count: calling Count with one argument
    // says it cannot be called, not that it takes none. Limits belong to the kind of call, so
    // Value is read with any number of arguments but written with just one.
    const Refusal cases[] = {
        {"call of a property", [&] { obj.call("Count"); }, "Member 'Count' cannot be called"},
        {"call with an argument", [&] { obj.call("Count", 1); }, "Member 'Count' cannot be called"},
        {"read of a method", [&] { obj.get("Bump", 1); }, "Member 'Bump' cannot be read"},
        {"read without arguments", [&] { obj.get("Bump"); }, "Member 'Bump' cannot be read"},
        {"write of a method", [&] { obj.put("Bump", 1); }, "Member 'Bump' cannot be written"},
        {"write of an item", [&] { obj.put("Item", 1, 2); }, "Member 'Item' cannot be written"},
        {"too few", [&] { obj.get("Item"); }, "Member 'Item' takes 1 argument(s), not 0"},
        {"too many", [&] { obj.call("Bump", 1, 2); }, "Member 'Bump' takes 1 argument(s), not 2"},
        {"a write with an index", [&] { obj.put("Value", 1, 2); },
         "Member 'Value' takes 1 argument(s), not 2"},
    };
    expectRefusals(cases);
    // The 1 comes from the single accepted Bump above; had the refused one with two arguments run,
    // it would be 2.
    EXPECT_EQ(obj.get("Count").toInt(), 1) << "a refused call runs nothing";
}

// An object whose members all answer their own name.
class Echo : public automation::TableObject<Echo> {
  public:
    // The table comes from the caller, so two Echoes can have different members. The tests declare
    // it before the object, and so it outlives it.
    explicit Echo(const automation::MemberTable<Echo>& table) : TableObject(table) {}
    void checkAvailable() const {}
    // The member passed in has the table's spelling, not the caller's: asking for "second" answers
    // "Second", and the empty name answers the name of the first entry.
    Variant name(automation::Args, std::string_view member) { return Variant(std::string(member)); }
};

TEST(MemberTables, ACopyServesItsMembersAfterTheOriginalIsGone) {
    using Table = automation::MemberTable<Echo>;
    auto original = std::make_unique<Table>(
        Table{{.name = "First", .get = &Echo::name}, {.name = "Second", .get = &Echo::name}});
    Table copy(*original);
    // Starts with an entry of its own, so the assignment has something to replace.
    Table assigned{{.name = "Other", .get = &Echo::name}};
    assigned = *original;
    // From here on, anything in the copies that still pointed into the original's entries or names
    // would dangle. The lookups by name and by the empty name must both work from the copies' own
    // data.
    original.reset();
    for (const Table* table : {&copy, &assigned}) {
        Variant echo(automation::makeRef<Echo>(*table));
        EXPECT_EQ(echo.get("second").toString(), "Second");
        EXPECT_EQ(echo.get("").toString(), "First");
    }
}

// Names kept from call to call go straight to the method once resolved: the checks stay, and a
// Name used on objects of two classes reaches each one's own member.
TEST(MemberTables, AKeptNameChecksEveryCallAndFollowsTheObjectsClass) {
    const automation::Name item("Item"), bump("Bump"), first("First");
    auto counter = automation::makeRef<Counter>();
    Variant obj(counter);
    // These two calls resolve item and bump for Counter, so the refusals below are made with names
    // already resolved.
    ASSERT_EQ(obj.get(item, 2).toInt(), 20);
    ASSERT_EQ(obj.call(bump, 0).toInt(), 1);
    const Refusal cases[] = {
        {"too few", [&] { obj.get(item); }, "Member 'Item' takes 1 argument(s), not 0"},
        {"too many", [&] { obj.call(bump, 1, 2); }, "Member 'Bump' takes 1 argument(s), not 2"},
        {"a kind without a method", [&] { obj.put(item, 1, 2); },
         "Member 'Item' cannot be written"},
        {"an object gone",
         [&] {
             // gone stays set after this case, which is why it comes last; it is cleared before
             // obj is used again.
             counter->gone = true;
             obj.get(item, 1);
         },
         "gone"},
    };
    expectRefusals(cases);
    EXPECT_EQ(counter->count, 1) << "a refused call runs nothing";

    // Item is first in Counter's table but second in this one. A position kept from Counter would
    // answer "First" here.
    const automation::MemberTable<Echo> table{
        {.name = "First", .get = &Echo::name},
        {.name = "Item", .get = &Echo::name, .getArgs = automation::kAnyArgs}};
    Variant echo(automation::makeRef<Echo>(table));
    counter->gone = false;
    // Alternates between the classes, so that each call after the first follows a use of the same
    // Name on the other class; two rounds show that switching back works too.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(echo.get(item, 5).toString(), "Item");
        EXPECT_EQ(obj.get(item, 5).toInt(), 50);
    }
    EXPECT_EQ(echo.get(first).toString(), "First");
}

// A shelf keeps one box and lends it while nobody else holds it, as a worksheet lends its cell
// object; the box notes how many references it had when it was last written.
class Box : public automation::TableObject<Box> {
  public:
    Box() : TableObject(table()) {}
    static const automation::MemberTable<Box>& table() {
        static const automation::MemberTable<Box> t{
            {.name = "Label", .get = &Box::label, .put = &Box::setLabel}};
        return t;
    }
    void checkAvailable() const {}
    Variant label(automation::Args, std::string_view) { return Variant(text); }
    void setLabel(automation::Args args, std::string_view member) {
        text = automation::stringArg(args, 0, member);
        // Taken during the write: 1 if only the shelf holds the box, 2 if the call in progress
        // holds it as well.
        refsWhenWritten = refCount();
    }
    std::string text;
    uint32_t refsWhenWritten = 0;
};

class Shelf : public automation::TableObject<Shelf> {
  public:
    Shelf() : TableObject(table()) {}
    static const automation::MemberTable<Shelf>& table() {
        // Box has two ways to be answered: get returns a counted Variant, lend a bare pointer for
        // a link to call on.
        static const automation::MemberTable<Shelf> t{
            {.name = "Box", .get = &Shelf::box, .getArgs = {1, 1}, .lend = &Shelf::lendBox}};
        return t;
    }
    std::string className() const override { return "Shelf"; }
    void checkAvailable() const {
        if (gone) throw AutomationError(ErrorCode::Disconnected, "gone");
    }
    // Reuses the box only while the shelf's reference is the only one; otherwise it makes a new
    // box and leaves the old one to its holders. made counts the answers given here, including
    // those that reuse a box, so it is not the number of boxes.
    Variant box(automation::Args, std::string_view) {
        if (!box_ || box_->refCount() != 1) box_ = automation::makeRef<Box>();
        ++made;
        return Variant(box_);
    }
    // The pointer carries no reference and stays valid because box_ holds the box. nullptr means
    // not lent, and the link then falls back on box().
    automation::Object* lendBox(automation::Args args, std::string_view member) {
        if (automation::intArg(args, 0, member) < 0) return nullptr;  // declined: box() answers
        // A box held elsewhere must not be lent: a write through the link would change the text
        // its holder sees.
        if (!box_ || box_->refCount() != 1) return nullptr;
        ++lent;
        return box_.get();
    }
    automation::Ref<Box> box_;
    int made = 0, lent = 0;
    bool gone = false;
};

// A Get used only as the target of the next call is lent where the object lends it, counted
// where it cannot or will not, and checked and answered the same either way.
TEST(Links, ALentObjectIsCalledWithoutAReferenceAndEveryOtherPathKeepsTheCall) {
    const automation::Name box("Box"), label("Label");
    auto shelf = automation::makeRef<Shelf>();
    const automation::HeldObject held{Variant(shelf)};

    held.link(box, 1).put(label, "first");  // no box yet: made by the counted call
    EXPECT_EQ(shelf->made, 1);
    EXPECT_EQ(shelf->box_->refsWhenWritten, 2u);
    held.link(box, 1).put(label, "lent");
    EXPECT_EQ(shelf->lent, 1);
    EXPECT_EQ(shelf->box_->refsWhenWritten, 1u) << "a lent object takes no reference";
    EXPECT_EQ(held.link(box, 1).get(label).toString(), "lent");

    // A plain get is answered by box(), never lent. It returns the same box, which now has two
    // references, so the next link cannot borrow it.
    const Variant kept = held.get(box, 1);  // somebody else holds the box now
    held.link(box, 1).put(label, "new");
    EXPECT_EQ(kept.get(label).toString(), "lent") << "not lent: the shelf made another box";
    EXPECT_EQ(shelf->box_->text, "new");
    held.link(box, -1).put(label, "declined");
    // Four answers came from box(): the first write, the plain get, "new" and "declined". Two were
    // lent: the second write and the read after it.
    EXPECT_EQ(shelf->made, 4);
    EXPECT_EQ(shelf->lent, 2);
    EXPECT_EQ(shelf->box_->refsWhenWritten, 2u);

    const Refusal cases[] = {
        {"too many", [&] { held.link(box, 1, 2).put(label, "x"); },
         "Member 'Box' takes 1 argument(s), not 2"},
        {"an object gone",
         [&] {
             // Set inside the last case, so the argument count above is checked on a shelf that is
             // still available.
             shelf->gone = true;
             held.link(box, 1).put(label, "x");
         },
         "gone"},
    };
    expectRefusals(cases);
    EXPECT_EQ(shelf->box_->text, "declined") << "a refused call runs nothing";
}

// An object that lends nothing sees each call of a chain of links as a chain of gets; a Get
// that answers no object ends the chain with the error the call on it would raise.
TEST(Links, AChainOnObjectsThatLendNothingMakesEveryCall) {
    auto sheet = automation::makeRef<RecordingObject>("Sheet");
    auto cell = automation::makeRef<RecordingObject>("Cell");
    auto font = automation::makeRef<RecordingObject>("Font");
    // Each answer stores a reference in the recorder, which is why cell and font have a second
    // holder throughout the test.
    sheet->answer("Cells", Variant(cell));
    sheet->answer("Name", Variant("Hoja1"));
    cell->answer("Font", Variant(font));
    const automation::HeldObject held{Variant(sheet)};

    held.link("Cells", 3, 4).link("Font").put("Size", 10);
    Variant byRef(7);
    // The object sees the value of a by-reference argument, so the log shows 7 as it would for a
    // plain one.
    held.link("Cells", automation::byRef(byRef), 4).link("Font").put("Bold", true);
    EXPECT_EQ(sheet->log(), (std::vector<std::string>{"get Cells(3, 4)", "get Cells(7, 4)"}));
    EXPECT_EQ(cell->log(), (std::vector<std::string>{"get Font()", "get Font()"}));
    EXPECT_EQ(font->log(), (std::vector<std::string>{"put Size(10)", "put Bold(True)"}));
    // Two are expected in both checks: sheet is held by its local and by held, font by its local
    // and by the answer stored in cell.
    EXPECT_EQ(sheet->refCount(), 2u);
    EXPECT_EQ(font->refCount(), 2u) << "every reference a chain took is given back";

    // Name answers the text Hoja1, which is no object, so the put has nothing to be called on.
    EXPECT_THROW(held.link("Name").put("Size", 10), AutomationError);
}

}  // namespace
