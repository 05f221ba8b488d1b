/*
 * Points the home and temporary-folder variables into the temporary folder and puts each back on
 * destruction.
 */
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TTempHome::TTempHome() {
    // FDir is made before this body runs, so the folder itself lies under the TMPDIR that was in
    // force before.
    const QString home = FDir.path();
    setVariable("HOME", home);
    setVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setVariable("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setVariable("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    setVariable("TMPDIR", home + QStringLiteral("/tmp"));
    QDir().mkpath(dataHome());
    QDir().mkpath(tempDir());
}

TTempHome::~TTempHome() {
    for (const auto& [name, saved] : FSaved) {
        // A variable that was unset before is unset again rather than left empty.
        if (saved.first)
            qputenv(name.constData(), saved.second);
        else
            qunsetenv(name.constData());
    }
}

QString TTempHome::dataHome() const {
    return FDir.path() + QStringLiteral("/.local/share");
}

QString TTempHome::tempDir() const {
    return FDir.path() + QStringLiteral("/tmp");
}

QString TTempHome::writeFile(const QString& relativePath, const QByteArray& content) const {
    const QString path = FDir.path() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

void TTempHome::setVariable(const char* name, const QString& value) {
    const QByteArray key(name);
    // Only the first call for a name saves its value, so repeated calls still restore the one from
    // before this object.
    if (FSaved.find(key) == FSaved.end())
        FSaved[key] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    qputenv(name, value.toLocal8Bit());
}
