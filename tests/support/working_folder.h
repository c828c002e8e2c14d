#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>

#include "dbf_builder.h"
#include "file_readers.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"

namespace app_test {

// A temporary working folder holding a small "Clientes.dbf"; the spreadsheet's questions about
// unsaved workbooks are answered "don't save" and counted.
class WorkingFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
        spreadsheet::registerApplication();
        spreadsheet::setSavePrompt([this](const std::string& book) {
            asked.push_back(book);
            return spreadsheet::SaveAnswer::DontSave;
        });
    }
    void TearDown() override {
        spreadsheet::setSavePrompt({});
        QDir::setCurrent(previous_);
    }

    // NIF, APELLIDOS, NOMBRE, PROVINCIA in the Windows-1252 code page.
    static void writeClientes(const QString& path) {
        DbfBuilder(0x03, 0x03)
            .field("NIF", 'C', 9)
            .field("APELLIDOS", 'C', 20)
            .field("NOMBRE", 'C', 12)
            .field("PROVINCIA", 'C', 12)
            .record({"11111111A", "Apellidos 1", "Ana", "Madrid"})
            .record({"22222222B", "apellidos 1", "Luis", "Sevilla"})
            .record({"33333333C",
                     "Garc\xED"
                     "a",
                     "Eva",
                     "C\xE1"
                     "diz"})
            .write(path.toStdString());
    }

    QString path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::vector<std::string> asked;

  private:
    QString previous_;
};

// The cells of the sheet "Hoja1" of an .xls file as xlrd reads them, by "C10"-style address.
inline QJsonObject readXlsCells(const QString& file) {
    const QJsonObject doc = writers::testing::readWithPython(file.toStdString());
    QJsonObject cells;
    for (const QJsonValue& sheet : doc.value("sheets").toArray()) {
        if (sheet.toObject().value("name") != "Hoja1") continue;
        for (const QJsonValue& c : sheet.toObject().value("cells").toArray()) {
            const QJsonObject cell = c.toObject();
            const QString address = QString(QChar('A' + cell.value("c").toInt() - 1)) +
                                    QString::number(cell.value("r").toInt());
            cells.insert(address, cell);
        }
    }
    return cells;
}

}  // namespace app_test
