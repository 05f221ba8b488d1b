/*
 * Wraps content in a new parentless page whose margin-free layout gives it all the stretch, so it
 * fills the page.
 */
#include "core/ui/SettingsPage.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget* NewSettingsPage(const char* name, QWidget* content) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 1);
    return page;
}
