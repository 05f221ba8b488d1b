#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

// A throw-away home for one test: HOME, the XDG folders and TMPDIR point into a temporary
// folder for the object's lifetime, so nothing touches the real home.
class TTempHome {
public:
    TTempHome();
    ~TTempHome();
    TTempHome(const TTempHome&) = delete;
    TTempHome& operator=(const TTempHome&) = delete;

    QString path() const { return FDir.path(); }
    QString dataHome() const; // XDG_DATA_HOME
    QString tempDir() const;  // TMPDIR
    // A file under the home with the given content; folders are created on the way.
    QString writeFile(const QString& relativePath, const QByteArray& content = {}) const;

private:
    void setVariable(const char* name, const QString& value);

    QTemporaryDir FDir;
    std::map<QByteArray, std::pair<bool, QByteArray>> FSaved;
};
