#include "services/FolderTreeService.h"

#include "services/FolderTreeBuilder.h"

#include <QDateTime>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace {

// The newest progress of a build on its way to the window: at most one
// delivery waits in the window's queue at a time and hands over whatever is
// newest when it runs, so a stage that publishes faster than the window
// draws (the building stage, a few hundred times in a fraction of a second)
// never floods the queue ahead of the window's own layout and paint work.
class ProgressMailbox
{
public:
    // True when no delivery is waiting: the caller posts one.
    bool put(const FolderTreeProgress& progress)
    {
        std::lock_guard lock(m_mutex);
        m_latest = progress;
        return !std::exchange(m_posted, true);
    }
    FolderTreeProgress take()
    {
        std::lock_guard lock(m_mutex);
        m_posted = false;
        return *m_latest;
    }

private:
    std::mutex m_mutex;
    std::optional<FolderTreeProgress> m_latest;
    bool m_posted = false;
};

}  // namespace

struct FolderTreeService::Build {
    explicit Build(std::unique_ptr<Job> j) : job(std::move(j)) {}
    quint64 generation() const { return job->generation(); }
    bool isCancelled() const { return job->isCancelled(); }

    // The pointer below is null both when no context was given and when the given one has been
    // destroyed. This flag tells the two apart, so that finishBuild withholds the completion only
    // in the second case.
    bool hasContext = false;
    QPointer<QObject> context;
    // Non-empty while the build's end is still awaited. Clearing it takes the build out of
    // current() and lets reapFinished drop it.
    Completion completion;
    std::unique_ptr<Job> job;
};

FolderTreeService::FolderTreeService(QObject* parent)
    : QObject(parent), m_channel(std::make_shared<Job::Channel>(this))
{
}

FolderTreeService::~FolderTreeService()
{
    // Close the way back, stop every build and wait for the workers until one
    // deadline; a build stuck in the file system past it is abandoned (its
    // worker owns all it uses, and nothing it posts reaches this object).
    m_channel->close();
    // Every token is set before the first wait, so the workers wind down side by side. With one
    // deadline for all, three stuck builds cost at most 1.8 seconds together, not 5.4.
    for (const auto& build : m_builds)
        build->job->cancel();
    const Job::Clock::time_point deadline = Job::stopDeadline();
    for (const auto& build : m_builds)
        build->job->joinUntil(deadline);
}

void FolderTreeService::setCancelled(bool cancelled)
{
    // Done before the comparison below, so the token is set even if the flag already was.
    if (cancelled) {
        if (Build* build = current())
            build->job->cancel();
    }
    if (m_isCancelled == cancelled)
        return;
    m_isCancelled = cancelled;
    emit isCancelledChanged();
}

void FolderTreeService::setProgress(std::optional<FolderTreeProgress> progress)
{
    m_progress = std::move(progress);
    emit progressChanged();
}

void FolderTreeService::setIsBuilding(bool building)
{
    if (m_isBuilding == building)
        return;
    m_isBuilding = building;
    emit isBuildingChanged();
}

FolderTreeService::Build* FolderTreeService::current()
{
    // The newest build is the last one. The generations differ while buildTree has taken a new
    // number but not yet appended its build.
    if (m_builds.empty() || m_builds.back()->generation() != m_generation || !m_builds.back()->completion)
        return nullptr;
    return m_builds.back().get();
}

quint64 FolderTreeService::buildTree(const QString& rootPath, qint64 folderCount, QObject* context,
                                     Completion completion)
{
    Q_UNUSED(folderCount);  // every count comes from the build's own walk
    for (const auto& build : m_builds) {
        build->job->cancel();
        build->completion = nullptr;
    }
    reapFinished();

    auto build = std::make_unique<Build>(std::make_unique<Job>(++m_generation, m_channel));
    build->hasContext = context != nullptr;
    build->context = context;
    // A build without a completion is still the current one.
    build->completion = completion ? std::move(completion) : [](Outcome) {};

    const QDateTime startTime = QDateTime::currentDateTimeUtc();
    setCancelled(false);
    setIsBuilding(true);
    FolderTreeProgress first;
    first.phase = FolderTreeProgress::Phase::enumerating;
    first.currentFolder = rootPath;
    first.startTime = startTime;
    setProgress(first);

    const quint64 generation = build->generation();
    StageHook stageHook = m_stageHook;
    const int threads = m_threads;
    auto work = [=](const Job::Context& job) {
        const std::shared_ptr<std::atomic<bool>>& cancelled = job.cancelToken();
        FolderTreeBuilder::Hooks hooks;
        auto mailbox = std::make_shared<ProgressMailbox>();
        hooks.publish = [&](const FolderTreeProgress& progress) {
            if (cancelled->load() || !mailbox->put(progress))
                return;
            job.postTo<FolderTreeService>(
                [generation, mailbox](FolderTreeService& s) { s.deliverProgress(generation, mailbox->take()); });
        };
        if (stageHook)
            hooks.stageStarted = [&](FolderTreeProgress::Phase phase) { stageHook(phase, *cancelled); };
        std::shared_ptr<FolderInfo> tree;
        std::optional<FolderTreeError> error;
        try {
            FolderTreeBuilder builder(rootPath, startTime, cancelled, std::move(hooks), threads);
            tree = std::make_shared<FolderInfo>(builder.build());
        } catch (const FolderTreeError& e) {
            error = e;
        } catch (const std::bad_alloc&) {
            error = FolderTreeError::failed(rootPath, QString::fromLocal8Bit(std::strerror(ENOMEM)));
        } catch (const std::exception&) {
            // Anything else: reported as the root being out of reach.
            error = FolderTreeError::accessDenied(rootPath);
        }
        job.postTo<FolderTreeService>([generation, tree = std::move(tree), error](FolderTreeService& s) mutable {
            s.finishBuild(generation, std::move(tree), std::move(error));
        });
        if (stageHook)
            stageHook(FolderTreeProgress::Phase::complete, *cancelled);
    };
    // No thread to build on: the build ends with the system's reason, as a
    // build that failed on its worker does.
    build->job->start(std::move(work), [generation, rootPath](QObject& receiver, const QString& reason) {
        static_cast<FolderTreeService&>(receiver).finishBuild(generation, nullptr,
                                                              FolderTreeError::failed(rootPath, reason));
    });
    m_builds.push_back(std::move(build));
    return generation;
}

void FolderTreeService::deliverProgress(quint64 generation, const FolderTreeProgress& progress)
{
    Build* build = current();
    if (!build || build->generation() != generation || build->isCancelled())
        return;
    setProgress(progress);
}

void FolderTreeService::finishBuild(quint64 generation, std::shared_ptr<FolderInfo> tree,
                                    std::optional<FolderTreeError> error)
{
    Build* build = current();
    if (!build || build->generation() != generation) {
        reapFinished();
        return;
    }
    Outcome outcome;
    outcome.generation = generation;
    // Cancellation outranks the rest: a tree finished just before the cancel arrived is dropped
    // and reported as cancelled.
    if (build->isCancelled())
        outcome.error = FolderTreeError::cancelled();
    else if (error)
        outcome.error = std::move(error);
    else if (tree)
        outcome.tree = std::move(*tree);
    tree.reset();
    // What is still needed is taken out first, since reapFinished may destroy the build and leave
    // the pointer dangling.
    Completion completion = std::move(build->completion);
    build->completion = nullptr;
    const bool deliver = !build->hasContext || build->context;
    reapFinished();
    setIsBuilding(false);
    // Comes last because the completion may start another build, whose isBuilding flag a later
    // reset would clear.
    if (deliver && completion)
        completion(std::move(outcome));
}

void FolderTreeService::reapFinished()
{
    // A worker is done once it has posted its end; the wait is only for the
    // thread to return from its function.
    std::erase_if(m_builds, [](const std::unique_ptr<Build>& build) {
        // A worker posts its end before it counts as done, so finishBuild may be too early to reap
        // its own build, which then stays for the next pass.
        if (build->completion || !build->job->isDone())
            return false;
        build->job->join();
        return true;
    });
}
