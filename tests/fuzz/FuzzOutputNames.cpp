/*
 * Fuzzes how conversions name their output files. Decode splits the input into a name pattern,
 * EXIF texts, two source names and a string whose characters pick the job's options. It then
 * builds a job over two identical images and an output folder that already holds some clashing
 * names. PrepareConversion runs with TFuzzHost answering every question; when it passes, the
 * target checks either the one document's name or each per-source output. BuildOutputNames then
 * runs directly on the decoded job with renaming, the single name from GetOutputFileName is
 * checked, and every field goes through SafeFileName.
 */
#include "FuzzTargets.h"

#include "FuzzSupport.h"

#include "core/FileName.h"
#include "core/Utility.h"
#include "engine/ConvertTrigger.h"
#include "engine/OutputNames.h"
#include "rename/PicInfoManager.h"

#include <QDir>

#include <array>

namespace {
// These are the positions of the fields in the input, and fdCount is how many there are. Choice
// and FuzzImageInfo read options from the characters of fdNumbers.
enum TField { fdPattern, fdModel, fdSoftware, fdDate, fdSourceA, fdSourceB, fdNumbers, fdCount };

// Answers every clash with one choice for all, and every question with Yes.
class TFuzzHost final : public IKoHost {
public:
    explicit TFuzzHost(TSameNameAnswer answer) : FAnswer(answer) {}

    // Every message text is kept in Asked, so CheckOutputNames can tell whether the run stopped at
    // the empty-name message.
    TMsgAnswer ask(TMsgIcon, const QString& text, TMsgButtons) override {
        Asked << text;
        return TMsgAnswer::Yes;
    }
    TSameNameReply askSameName(const QString&, const QString&, bool) override {
        return {FAnswer, true};
    }
    void progressStart(int, const QString&) override {}
    void progressStep(int) override {}
    void progressSetMaximum(int) override {}
    void progressSetValue(int) override {}
    void progressFinish() override {}
    bool isCancelled() const override { return false; }
    void reportImagesNotAdded(const QStringList&, const QList<TNotAddedImage>&) override {}

    QStringList Asked;

private:
    TSameNameAnswer FAnswer;
};

struct TInput {
    QStringList Fields;
    TConvertInfo Job;
    std::vector<TImageInfo> Images;
    TSameNameAnswer Answer = TSameNameAnswer::Rename;
};

// Reduces the character at index modulo count, and gives 0 when numbers is too short. For example,
// 'A' (65) with count 3 gives 2. count must be positive.
int Choice(const QString& numbers, int index, int count) {
    return index < numbers.size() ? numbers[index].unicode() % count : 0;
}

// An output folder that exists and already holds the names the commonest patterns give.
QString OutputFolder() {
    const QString folder = FuzzScratch() + QStringLiteral("out/");
    QDir().mkpath(folder);
    for (const char* taken : {"image.jpg", "a.jpg", "a_001.jpg", "image.pdf"}) {
        QFile file(folder + QLatin1String(taken));
        // Opening for writing creates the file empty, and it is closed when QFile leaves scope.
        file.open(QIODevice::WriteOnly);
    }
    return folder;
}

TInput Decode(const QByteArray& data) {
    TInput input;
    input.Fields = FuzzFields(data, fdCount);
    const QString& numbers = input.Fields[fdNumbers];
    const QString sources = FuzzScratch() + QStringLiteral("sources/");
    TConvertInfo& job = input.Job;
    // Both sources sit in the same folder, so equal fields give two identical source paths.
    job.SrcFiles = {sources + input.Fields[fdSourceA], sources + input.Fields[fdSourceB]};
    job.DesFolder = OutputFolder();
    job.EdtName = input.Fields[fdPattern];
    job.PreNameIdx = Choice(numbers, 9, 3);
    // Choice keeps the value within 0 through ifPsd before the cast.
    job.Format = static_cast<TImageFormat>(Choice(numbers, 10, ifPsd + 1));
    job.SaveInSourceFolder = Choice(numbers, 11, 2) == 1;
    // Only one residue out of four sets InOneDoc.
    job.InOneDoc = Choice(numbers, 12, 4) == 1;
    if (Choice(numbers, 13, 2) == 1)
        job.PSizeInfo = TResizeInfo{rtByPercent, TByPercentInfo{300, rfBilinear}, 0, 0};
    if (Choice(numbers, 14, 2) == 1)
        job.PBorder = TBorderInfo{10, 10, 10, 10, clBlack, byPixel, true, true};
    static const std::array<TSameNameAnswer, 3> answers{
        TSameNameAnswer::Rename, TSameNameAnswer::Overwrite, TSameNameAnswer::Skip};
    // Choice reduces modulo 3, so the index always falls inside answers.
    input.Answer = answers[static_cast<std::size_t>(Choice(numbers, 15, 3))];
    const TImageInfo image = FuzzImageInfo(input.Fields[fdModel], input.Fields[fdSoftware],
                                           input.Fields[fdDate], numbers);
    input.Images = {image, image};
    return input;
}

QString FolderOf(const TConvertInfo& job, const QString& source) {
    // With SaveInSourceFolder, the expected folder is the source path cut at its last '/', so
    // .../sources/a.jpg gives .../sources/.
    return IncludeTrailingSlash(job.SaveInSourceFolder ? source.left(source.lastIndexOf(u'/'))
                                                       : job.DesFolder);
}

void CheckOutputNames(TSameNameAnswer answer, const TConvertInfo& job, const TFuzzHost& host) {
    const QString ext = QLatin1Char('.') + GetFormatExt(job.Format).toLower();
    // PrepareConversion may stop at this exact message and leave fewer outputs than sources.
    const bool stopped = host.Asked.contains(QStringLiteral("File name can't be empty."));
    FuzzCheck(job.DesFiles.size() == job.SrcFiles.size() || stopped,
              "every source has its output or is skipped");
    for (qsizetype i = 0; i < job.DesFiles.size(); ++i) {
        const QString& path = job.DesFiles[i];
        // A skipped source carries SkipEntry and has no name to check.
        if (path == QLatin1String(SkipEntry))
            continue;
        FuzzCheck(path.endsWith(ext), "an output name ends with the format's extension",
                  Shown(path));
        const QString problem = PathInFolderProblem(path, FolderOf(job, job.SrcFiles[i]));
        FuzzCheck(problem.isEmpty(), "an output stays in its folder", problem);
        // Only the Rename answer is held to distinct names.
        if (answer == TSameNameAnswer::Rename)
            FuzzCheck(job.DesFiles.count(path) == 1, "renamed clashes give distinct outputs",
                      Shown(path));
    }
}

void CheckDocumentName(const TConvertInfo& job) {
    if (job.EdtName.isEmpty())
        return;
    // The expected name is the pattern plus the format's extension as GetFormatExt returns it,
    // without lower-casing.
    const QString name = job.EdtName + QLatin1Char('.') + GetFormatExt(job.Format);
    const QString problem = FileNameProblem(name);
    FuzzCheck(problem.isEmpty(), "the one document's name is a file name", problem);
}

// A name that can stand as it is comes back unchanged; any other is made into one.
void CheckSafeFileName(const QString& name, const QString& ext) {
    const QString safe = SafeFileName(name, ext);
    if (!safe.isEmpty()) {
        // Adding _001 tests that the sanitised name still makes a valid component once a clash
        // number is appended.
        const QString problem = FileNameProblem(safe + QStringLiteral("_001") + ext);
        FuzzCheck(problem.isEmpty(), "a sanitised name with a numbered suffix is a file name",
                  problem);
    }
    // The name only has to be kept when name plus ext is already valid and leaves 4 bytes under
    // 255. For example, a 250-byte name with .jpg makes 254 bytes, and 254 + 4 = 258 > 255, so
    // that name may change.
    if (FileNameProblem(name + ext).isEmpty() && (name + ext).toUtf8().size() + 4 <= 255)
        FuzzCheck(safe == name, "a name that can stand is kept", Shown(name));
}
} // namespace

void FuzzOutputNames(const QByteArray& data) {
    const TInput input = Decode(data);
    TKoPictureInfoManager wildcards;
    TFuzzHost host(input.Answer);
    const TPreparedConversion prepared =
        PrepareConversion(input.Job, input.Fields[fdPattern], input.Images, 0, wildcards, host);
    if (prepared.Check == TConvertCheck::Passed) {
        if (prepared.Job.InOneDoc)
            CheckDocumentName(prepared.Job);
        else
            CheckOutputNames(input.Answer, prepared.Job, host);
    }
    TFuzzHost renaming(TSameNameAnswer::Rename);
    // BuildOutputNames works on the job as decoded, whether or not PrepareConversion passed it.
    TConvertInfo unchecked = input.Job;
    unchecked.DesFiles =
        BuildOutputNames(unchecked.SrcFiles, unchecked, input.Images, wildcards, renaming);
    // The renaming host starts with an empty Asked, so only a message from BuildOutputNames itself
    // can excuse missing outputs.
    CheckOutputNames(TSameNameAnswer::Rename, unchecked, renaming);
    const QString single =
        GetOutputFileName(input.Job, input.Job.SrcFiles[0], 0, &input.Images[0], wildcards);
    FuzzCheck(FileNameProblem(single).isEmpty(), "the summary's output name is a file name",
              FileNameProblem(single));
    // Every field, including the numbers string, is also tried as a name.
    for (const QString& name : input.Fields)
        CheckSafeFileName(name, QStringLiteral(".jpg"));
}
