// Every committed fuzz input replayed through its target: the inputs that once broke a rule
// and the seeds keep holding.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

// Gives gtest a readable form of a target when it prints a test parameter: the target's corpus
// folder name.
void PrintTo(const TFuzzTarget& target, std::ostream* out) {
    *out << target.Name;
}

namespace {
struct TBrokenRule : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FuzzCorpus : public testing::TestWithParam<TFuzzTarget> {
protected:
    void SetUp() override {
        // A broken rule throws here instead of ending the process, so a failing input is reported
        // and the rest of the corpus still runs; TearDown clears the handler again.
        SetFuzzFailureHandler([](const QString& what) { throw TBrokenRule(what.toStdString()); });
    }
    void TearDown() override { SetFuzzFailureHandler({}); }
};

TEST_P(FuzzCorpus, EveryInputKeepsTheRules) {
    const QDir corpus(QStringLiteral(ORVELLE_FUZZ_CORPUS_DIR "/") + QLatin1String(GetParam().Name));
    const QStringList inputs = corpus.entryList(QDir::Files, QDir::Name);
    // An empty or missing corpus folder fails the target instead of passing with nothing replayed.
    ASSERT_FALSE(inputs.isEmpty()) << "no corpus in " << corpus.path().toStdString();
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        QFile file(corpus.filePath(input));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        try {
            GetParam().Run(file.readAll());
        } catch (const TBrokenRule& broken) {
            ADD_FAILURE() << broken.what();
        }
    }
}

// One test instance per entry of FuzzTargetList, each named after its corpus folder.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(FuzzTargetList),
                         [](const testing::TestParamInfo<TFuzzTarget>& info) {
                             return std::string(info.param.Name);
                         });
} // namespace
