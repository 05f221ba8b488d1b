#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class TMsgIcon { Error, Warning, Information, Question };
enum class TMsgButtons { Ok, Yes, YesNo };
enum class TMsgAnswer { Ok, Yes, No };

// The four buttons of the same-name dialog.
enum class TSameNameAnswer { Rename, Overwrite, Skip, Cancel };

// A file an add or a download left out as unreadable, and why in the words of the report's
// "Type" column: "Invalid image", or a reason of its own, such as the size limit it exceeds.
struct TNotAddedImage {
    QString Path;
    QString Type;
};

struct TSameNameReply {
    TSameNameAnswer Answer = TSameNameAnswer::Cancel;
    bool ApplyToAll = false;
};

// Everything the engine shows or asks goes through its host: the window, the command line
// or a test. Texts are passed exactly as the user is to see them.
//
// The engine may call from a worker thread. Questions block the caller until answered;
// progress calls and isCancelled() must be safe from any thread.
class IKoHost {
public:
    virtual ~IKoHost() = default;

    // A modal message box; returns the button chosen.
    virtual TMsgAnswer ask(TMsgIcon icon, const QString& text, TMsgButtons buttons) = 0;
    // The "File Already Exists" dialog with its tip, the clashing path and, when shown,
    // the "Apply to all" box.
    virtual TSameNameReply askSameName(const QString& tip, const QString& path,
                                       bool showApplyAll) = 0;

    // A progress display: "Converting...", "Loading...", "Analysing...", "Downloading...".
    virtual void progressStart(int maximum, const QString& caption) = 0;
    virtual void progressStep(int increment) = 0;
    virtual void progressSetMaximum(int maximum) = 0;
    virtual void progressSetValue(int value) = 0;
    virtual void progressFinish() = 0;
    // True once the user has asked (and, for a conversion, confirmed) to stop.
    virtual bool isCancelled() const = 0;

    // A failure that needs no answer (an image that could not be converted); the run goes on.
    // Hosts that gather such reports override this; by default it is an OK box.
    virtual void report(TMsgIcon icon, const QString& text) { ask(icon, text, TMsgButtons::Ok); }
    // The report of the files an add or a download left out: first those already in the
    // list ("Existing image"), then those that could not be read, each with its type.
    virtual void reportImagesNotAdded(const QStringList& existing,
                                      const QList<TNotAddedImage>& invalid) = 0;
};
