#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Requests that a stand-in service has taken and not answered yet. Each one is either due at a
// moment of real time (the sandbox answers it then) or held until a test answers it: late, twice
// or never. Requests come out oldest first, so answers keep the order of the requests.
template <typename Request>
class PendingAnswers {
  public:
    // No due moment holds the request for the test.
    void Add(Request request, std::optional<double> dueAt) {
        entries_.push_back({std::move(request), dueAt});
    }

    // Takes out the requests due by `now`. The caller answers them after this returns, so an answer
    // that makes a new request cannot disturb the list.
    std::vector<Request> TakeDue(double now) {
        std::vector<Request> due;
        std::vector<Entry> kept;
        for (Entry& entry : entries_) {
            if (entry.dueAt && *entry.dueAt <= now) {
                due.push_back(std::move(entry.request));
            } else {
                kept.push_back(std::move(entry));
            }
        }
        entries_ = std::move(kept);
        return due;
    }

    // Takes out the oldest held request for which `matches` is true; none when there is no such request.
    template <typename Match>
    std::optional<Request> TakeHeld(Match matches) {
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->dueAt || !matches(entry->request)) continue;
            std::optional<Request> taken(std::move(entry->request));
            entries_.erase(entry);
            return taken;
        }
        return std::nullopt;
    }

    template <typename Match>
    std::size_t CountHeld(Match matches) const {
        std::size_t count = 0;
        for (const Entry& entry : entries_) count += !entry.dueAt && matches(entry.request) ? 1 : 0;
        return count;
    }

  private:
    struct Entry {
        Request request;
        std::optional<double> dueAt;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
