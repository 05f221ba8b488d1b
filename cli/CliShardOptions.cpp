#include "CliShardOptions.h"

#include "CliOptions.h"
#include "CliValues.h"

#include <limits>

namespace {
constexpr int MaxShards = 1000000;

struct TShard {
    int K;
    int N;
};

std::optional<TShard> ParseShard(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<int> n = WholeIn(parts[1], 1, MaxShards);
    if (!n)
        return std::nullopt;
    const std::optional<int> k = WholeIn(parts[0], 1, *n);
    if (!k)
        return std::nullopt;
    return TShard{*k, *n};
}
} // namespace

void TCliShardOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FShard);
}

TResult<> TCliShardOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    if (!parser.isSet(FShard))
        return {};
    const std::optional<TShard> shard = ParseShard(parser.value(FShard));
    if (!shard)
        return TFailure{
            QStringLiteral("--shard wants K/N with K from 1 to N, N up to %1").arg(MaxShards)};
    // Every shard would write the one document under the same name.
    if (request.Job.InOneDoc)
        return TFailure{QStringLiteral("--shard makes separate files, not one document")};
    // Parts by position, so every process that found the same sources cuts them alike.
    QStringList& sources = request.Job.SrcFiles;
    const qint64 total = sources.size();
    const qint64 begin = total * (shard->K - 1) / shard->N;
    const qint64 end = total * shard->K / shard->N;
    if (request.CounterStart + begin > std::numeric_limits<int>::max())
        return TFailure{QStringLiteral("--shard: the counter would overflow")};
    sources = sources.mid(begin, end - begin);
    request.Job.ImageCount = static_cast<int>(sources.size());
    request.CounterStart += static_cast<int>(begin);
    // More shards than sources leave some without work, which is no failure.
    if (sources.isEmpty() && total > 0)
        request.Finished = ceAllWritten;
    return {};
}
