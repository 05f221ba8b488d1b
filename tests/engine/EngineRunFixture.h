#pragma once

#include "engine/ImageManager.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

// An engine with a scripted host in a temporary home, sources in "in/" and outputs in "out/".
class TEngineRun : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    TKoImageManager engine{host};

    QString in(const QString& name) const { return home.path() + QStringLiteral("/in/") + name; }
    QString out(const QString& name = {}) const {
        return home.path() + QStringLiteral("/out/") + name;
    }
    void SetUp() override {
        QDir().mkpath(in({}));
        QDir().mkpath(out());
    }
};
