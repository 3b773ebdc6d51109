#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::core {

// A number drawn when a value is made, copies included: later values have larger numbers, so it
// orders things by creation. Assigning keeps the number. Main thread.
class CreationOrder {
public:
    CreationOrder() : value_(Next()) {}
    CreationOrder(const CreationOrder&) : value_(Next()) {}
    CreationOrder& operator=(const CreationOrder&) { return *this; }
    std::uint64_t Value() const { return value_; }

private:
    static std::uint64_t Next() {
        static std::uint64_t counter = 0;
        return ++counter;
    }
    std::uint64_t value_;
};

// The set of the components of one kind that are enabled now, for the modules that look at all of
// them at once (the cameras, the ray-cast shapes). A component holds a Member, joins in its enabled
// hook and leaves in its disabled hook (and when it is freed); a copy of a member is not one. The
// order of the entries is not kept. One set per kind for the process; main thread.
template <class T>
class EnabledSet {
public:
    class Member;
    struct Entry {
        T* item;
        Member* member;
    };

    class Member {
    public:
        Member() = default;
        Member(const Member&) {}
        Member& operator=(const Member&) { return *this; }
        ~Member() { Leave(); }

        // Adds `item` (the component holding this member) to the set; nothing when already in it.
        void Join(T& item) {
            if (index_ != kNone) return;
            index_ = Entries().size();
            Entries().push_back({&item, this});
        }
        // Takes the component out of the set; nothing when it is not in it.
        void Leave() {
            if (index_ == kNone) return;
            auto& entries = Entries();
            entries[index_] = entries.back();
            entries[index_].member->index_ = index_;
            entries.pop_back();
            index_ = kNone;
        }
        bool Joined() const { return index_ != kNone; }

    private:
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t index_ = kNone;
    };

    // The components in the set now, in no particular order.
    static std::span<const Entry> Members() { return Entries(); }

private:
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace engine::core
