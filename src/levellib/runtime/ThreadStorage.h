// What a thread that runs game code keeps from call to call: the free blocks of its object pool
// and the buffers and caches that the generation steps keep for their storage.
//
// A thread owns it through a ThreadStorage object that lives while the thread works (the worker
// makes one when it starts) and frees everything at its end. Nothing is registered to run at
// thread exit: such a registration takes the dynamic loader's lock, which a thread unloading the
// library holds while it waits for the worker to end. A thread without a ThreadStorage of its own
// (tests, tools, the callers of the exports) takes its blocks from the heap and shares one
// process-wide set of kept objects: game code runs on one such thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ossar {

class ThreadStorage {
public:
    // Becomes the calling thread's storage until its end; the one it replaces (if any) is the
    // thread's again then.
    ThreadStorage();
    ~ThreadStorage();
    ThreadStorage(const ThreadStorage&) = delete;
    ThreadStorage& operator=(const ThreadStorage&) = delete;

    // The calling thread's object of type T kept under Tag, made on first use. Each Tag names one
    // object: two users of one type whose uses may overlap take two tags.
    template <class T, class Tag>
    static T& Kept() {
        static const std::size_t slot = nextSlot();
        ThreadStorage& storage = current();
        if (slot < storage.kept_.size())
            if (Holder* holder = storage.kept_[slot].get()) return static_cast<HolderOf<T>*>(holder)->value;
        auto holder = std::make_unique<HolderOf<T>>();
        T& value = holder->value;
        storage.keep(slot, std::move(holder));
        return value;
    }

private:
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T>
    struct HolderOf final : Holder {
        T value{};
    };
    struct Shared {};
    explicit ThreadStorage(Shared) {}

    static std::size_t nextSlot();
    static ThreadStorage& current();
    void keep(std::size_t slot, std::unique_ptr<Holder> holder);
    void releaseKept() noexcept;

    std::vector<std::unique_ptr<Holder>> kept_;
    ThreadStorage* previous_ = nullptr;
    bool installed_ = false;
};

}  // namespace ossar
