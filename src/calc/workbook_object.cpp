#include "workbook_object.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <osl/file.hxx>

#include <cctype>
#include <filesystem>
#include <vector>

#include "automation/translation.h"
#include "lock_file.h"
#include "surface/binding.h"
#include "worksheets_object.h"

namespace calc {

using automation::makeRef;
using css::uno::Any;

namespace {
// The filter each extension names; a name without extension is saved as .xlsx.
struct SaveFormat {
    const char* extension;
    const char* filter;
    const char* options;
    const surface::SheetSize* size;  // null: as large as Calc's own sheets
};
constexpr SaveFormat kFormats[] = {
    {".xlsx", "Calc MS Excel 2007 XML", nullptr, &surface::kXlsxSheet},
    {".xls", "MS Excel 97", nullptr, &surface::kXlsSheet},
    {".csv", "Text - txt - csv (StarCalc)", "44,34,76,1", nullptr},
    {".ods", "calc8", nullptr, nullptr},
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

const automation::MemberTable<WorkbookObject>& WorkbookObject::table() {
    using W = WorkbookObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<WorkbookObject>>({
            {.name = "Name", .get = &W::name},
            {.name = "ActiveSheet", .get = &W::activeSheet},
            {.name = "Worksheets", .get = &W::sheets},
            {.name = "Sheets", .get = &W::sheets},
            {.name = "SaveAs", .call = &W::saveAs},
            {.name = "Saved", .get = &W::saved, .put = &W::setSaved},
            {.name = "Close", .call = &W::close},
            {.name = "Activate", .call = &W::activate},
            {.name = "FullName", .get = &W::fullName},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kWorkbook, methods());
    static const automation::MemberTable<WorkbookObject> t =
        surface::bind<decltype(methods)>(surface::kWorkbook);
    return t;
}

Variant WorkbookObject::name(Args, std::string_view) {
    return Variant(app_->documentName(model_));
}

Variant WorkbookObject::activeSheet(Args, std::string_view) {
    return WorksheetsObject::activeItem(app_, model_);
}

Variant WorkbookObject::sheets(Args args, std::string_view member) {
    if (args.count == 0) return Variant(makeRef<WorksheetsObject>(app_, model_));
    return WorksheetsObject::item(app_, model_, args, member);
}

// Stored with the filter the extension names; the workbook then takes the file's name. Two open
// workbooks never share a name.
Variant WorkbookObject::saveAs(Args args, std::string_view member) {
    std::string fileName = automation::stringArg(args, 0, member);
    if (fileName.empty()) surface::noFileName();
    std::filesystem::path path = std::filesystem::absolute(fileName);
    if (!path.has_extension()) path += ".xlsx";
    const std::string extension = lower(path.extension().string());
    const SaveFormat* format = nullptr;
    for (const SaveFormat& f : kFormats)
        if (extension == f.extension) format = &f;
    if (!format)
        fail(automation::arg(
            EXCELDATOS_TR("calc",
                          "Cannot save as '%1': LibreOffice Calc saves .xlsx, .xls, .csv "
                          "and .ods files"),
            {fileName}));
    const std::string name = path.filename().string();
    for (const auto& other : app_->documents()) {
        if (other.get() == model_.get()) continue;
        const std::string otherName = app_->documentName(other);
        if (sameName(otherName, name))
            fail(automation::arg(
                EXCELDATOS_TR("calc",
                              "Cannot save the workbook '%1' as '%2': a workbook named "
                              "'%3' is already open. Close it or choose another name."),
                {app_->documentName(model_), fileName, otherName}));
    }
    OUString url;
    if (osl::FileBase::getFileURLFromSystemPath(toUno(path.string()), url) != osl::FileBase::E_None)
        fail(automation::arg(EXCELDATOS_TR("calc", "'%1' is not a file name"), {fileName}));
    app_->session().flush();
    if (format->size) checkSheetsFit(fileName, *format->size);
    checkLock(fileName, path, url);
    app_->session().run(
        [&] {
            std::vector<css::beans::PropertyValue> props = {
                property("FilterName", Any(OUString::createFromAscii(format->filter))),
                property("Overwrite", Any(true))};
            if (format->options)
                props.push_back(
                    property("FilterOptions", Any(OUString::createFromAscii(format->options))));
            Reference<css::frame::XStorable>(model_, UNO_QUERY_THROW)
                ->storeAsURL(url, Sequence<css::beans::PropertyValue>(
                                      props.data(), static_cast<sal_Int32>(props.size())));
        },
        Wait::Document);
    return Variant();
}

// Calc would cut what a format does not hold: the file is not written.
void WorkbookObject::checkSheetsFit(const std::string& fileName, const surface::SheetSize& size) {
    const std::string overflow = app_->session().run([&] {
        Reference<css::container::XIndexAccess> sheets(
            Reference<css::sheet::XSpreadsheetDocument>(model_, UNO_QUERY_THROW)->getSheets(),
            UNO_QUERY_THROW);
        for (sal_Int32 i = 0, n = sheets->getCount(); i < n; ++i) {
            Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
            Reference<css::sheet::XUsedAreaCursor> cursor(sheet->createCursor(), UNO_QUERY_THROW);
            cursor->gotoEndOfUsedArea(false);
            const css::table::CellRangeAddress end =
                Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)
                    ->getRangeAddress();
            const std::string name =
                fromUno(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName());
            std::string why = surface::sheetOverflow(name, int64_t(end.EndRow) + 1,
                                                     int64_t(end.EndColumn) + 1, size);
            if (!why.empty()) return why;
        }
        return std::string();
    });
    if (!overflow.empty())
        fail(automation::arg(EXCELDATOS_TR("calc", "Cannot save as '%1': %2"),
                             {fileName, overflow}));
}

// A lock a dead Calc of ours left is removed; one of another LibreOffice is named, since Calc
// only says that storing failed.
void WorkbookObject::checkLock(const std::string& fileName, const std::filesystem::path& path,
                               const OUString& url) {
    const LockFile lock(path);
    if (!lock.exists()) return;
    if (lock.leftByOurDeadCalc()) {
        std::error_code ignored;
        std::filesystem::remove(lock.path(), ignored);
        return;
    }
    // The document's own file: this Calc holds the lock itself.
    if (app_->session().run([&] { return model_->getURL() == url; })) return;
    fail(automation::arg(
        EXCELDATOS_TR("calc",
                      "Cannot save as '%1': another LibreOffice has the file open (lock "
                      "file '%2': %3). Close it there, or delete the lock file if that "
                      "LibreOffice no longer runs."),
        {fileName, lock.path().string(), lock.holder()}));
}

Variant WorkbookObject::saved(Args, std::string_view) {
    app_->session().flush();
    return app_->session().run([&] {
        return Variant(!Reference<css::util::XModifiable>(model_, UNO_QUERY_THROW)->isModified());
    });
}

void WorkbookObject::setSaved(Args args, std::string_view member) {
    const bool saved = automation::boolArg(args, 0, member);
    app_->session().flush();
    app_->session().run(
        [&] { Reference<css::util::XModifiable>(model_, UNO_QUERY_THROW)->setModified(!saved); });
}

// Closes the workbook; with SaveChanges true it is saved first (under the given name, or where
// it was stored).
Variant WorkbookObject::close(Args args, std::string_view member) {
    bool save = args.count >= 1 && !isMissing(args[0]) && automation::boolArg(args, 0, member);
    if (save && args.count >= 2 && !isMissing(args[1])) {
        Variant name = args[1];
        saveAs(Args{&name, 1, 0}, "Close");
        save = false;
    }
    app_->session().flush();
    app_->session().run(
        [&] {
            if (save) Reference<css::frame::XStorable>(model_, UNO_QUERY_THROW)->store();
            Reference<css::util::XCloseable>(model_, UNO_QUERY_THROW)->close(true);
        },
        Wait::Document);
    return Variant();
}

Variant WorkbookObject::activate(Args, std::string_view) {
    app_->activate(model_);
    return Variant();
}

Variant WorkbookObject::fullName(Args, std::string_view) {
    return app_->session().run([&] {
        OUString url = model_->getURL();
        OUString path;
        if (url.isEmpty() ||
            osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None)
            return Variant(app_->documentName(model_));
        return Variant(fromUno(path));
    });
}

}  // namespace calc
