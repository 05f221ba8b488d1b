/*
 * Fuzzes profile files. The input is read by ReadProfileFile into a store that is emptied for each
 * input. An accepted profile, named "in" after its file, is saved as "fuzzed", reloaded from the
 * profile folder and compared field by field. Saving the reloaded profile must write the same
 * bytes again.
 */
#include "FuzzTargets.h"

#include "FuzzRecordCompare.h"
#include "FuzzSupport.h"

#include "ProfileManager.h"

#include <QDir>

namespace {
const QString ProfileName = QStringLiteral("fuzzed");

// A store in a folder of its own, empty for each input.
TKoProfileManager& FreshStore() {
    // One store serves every input. Its folder is removed and set up again each time, so earlier
    // saves don't add to the count checked below.
    static TKoProfileManager store;
    const QString folder = FuzzScratch() + QStringLiteral("profiles/");
    QDir(folder).removeRecursively();
    FuzzCheck(store.InitProfiles(folder).ok(), "the profile folder can be made");
    store.LoadProfiles();
    return store;
}

QByteArray Saved(TKoProfileManager& store, const TProfile& profile) {
    const TResult<TSaveProfileAnswer> saved = store.SaveProfile(ProfileName, profile, true);
    FuzzCheck(saved.ok() && saved.value() == spSaved, "an accepted profile can be saved",
              saved.error());
    return ReadFuzzFile(FuzzScratch() + QStringLiteral("profiles/") + ProfileName +
                        QStringLiteral(".xml"));
}
} // namespace

void FuzzProfileXml(const QByteArray& data) {
    TKoProfileManager& store = FreshStore();
    QStringList ignored;
    const TResult<TProfile> result =
        store.ReadProfileFile(WriteFuzzFile("profile/in.xml", data), ignored);
    // Exactly one of success and a non-empty error must hold.
    FuzzCheck(result.ok() == result.error().isEmpty(),
              "a profile is either read or refused with a reason");
    if (!result.ok())
        return;
    const TProfile& read = result.value();
    FuzzCheck(read.Name == QStringLiteral("in"), "a profile is named after its file");
    const QByteArray first = Saved(store, read);
    // Reloading makes the comparison use what the store parses from disk, not the object that was
    // saved.
    store.LoadProfiles();
    FuzzCheck(store.LoadErrors().isEmpty(), "a saved profile loads", store.LoadErrors().join(u' '));
    FuzzCheck(store.GetProfiles().Count() == 1, "the saved profile is listed once");
    const TProfile again = store.GetProfiles().ProfileList[0];
    FuzzCheck(again.Name == ProfileName, "the saved profile keeps its name");
    const QStringList differences = ProfileDifferences(read, again);
    FuzzCheck(differences.isEmpty(), "a profile reads back as saved", differences.join(u' '));
    // The second save overwrites fuzzed.xml, and its bytes must equal the first save's.
    FuzzCheck(Saved(store, again) == first, "saving what was read back is stable");
}
