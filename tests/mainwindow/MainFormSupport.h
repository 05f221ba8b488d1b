#pragma once

#include "mainwindow/MainForm.h"
#include "support/TempHome.h"

#include <QComboBox>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The built program's folder: data/, skin/ and the profile library, as the program finds them.
QString BuiltProgramFolder();

// The program's data folder under the temporary home, with a trailing separator.
QString ProgramDataFolder(const TTempHome& home);

// A settings file that keeps the template dialog closed, so a test shows the window at once.
void WriteQuietConfig(const TTempHome& home);

// Every file and folder under the folder, relative to it, sorted.
QStringList TreeOf(const QString& folder);

// A program folder under the home with the program data files (const.dat only with program
// information) but without the profile library.
QString ProgramFolderWithout(const TTempHome& home, bool programInfo);

// A small JPEG of one colour; folders are created on the way.
QString SaveJpeg(const QString& path, int w, int h);

// Copies of camera photographs, named as given, in the folder; empty when they are missing.
QStringList CameraPhotos(const QString& folder, const QStringList& names);

// Adds and downloads end in the background: runs the events until the window takes input
// again; false when it never does.
bool WaitForListWork(const TMainForm& form);

// The child of that object name, expected to be there.
template <typename T> T* ChildNamed(const QObject* parent, const char* name) {
    T* control = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The window in a temporary home whose settings keep the template dialog closed. A fixture
// that puts files into the home first writes them in its SetUp, then calls StartWindow.
class TWindowTest : public testing::Test {
protected:
    void SetUp() override {
        WriteQuietConfig(Home);
        StartWindow();
    }
    void StartWindow() { Form = std::make_unique<TMainForm>(BuiltProgramFolder()); }

    template <typename T> T* Control(const char* name) const {
        return ChildNamed<T>(Form.get(), name);
    }
    // Picks the entry of a list by its caption.
    void Choose(const char* list, const char* entry) const {
        auto* box = Control<QComboBox>(list);
        const int index = box->findText(QString::fromLatin1(entry));
        ASSERT_GE(index, 0) << entry;
        box->setCurrentIndex(index);
    }
    QString Folder(const char* name) const { return Home.path() + QLatin1Char('/') + name; }

    TTempHome Home;
    std::unique_ptr<TMainForm> Form;
};
