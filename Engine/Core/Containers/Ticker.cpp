#include "Containers/Ticker.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct FTSTicker::FElement
{
    FTickerDelegate Delegate;
    float DelayTime = 0.0f;
    // Ticker time at which it next runs; guarded by the ticker's mutex.
    double FireTime = 0.0;
    FTSTicker::FState* Owner = nullptr;
    // Read without the lock by handles, so atomic.
    std::atomic<bool> bRemoved{false};
};

struct FTSTicker::FState
{
    std::mutex Mutex;
    std::condition_variable ExecutionDone;
    // Tickers that take part in ticks, and those added since the last tick began.
    TArray<TSharedPtr<FElement>> Elements;
    TArray<TSharedPtr<FElement>> AddedElements;
    double CurrentTime = 0.0;
    // The ticker whose delegate runs now, and on which thread.
    const FElement* Executing = nullptr;
    std::thread::id TickingThread;

    // A tick's last step, under the lock: drops the removed tickers and hands the ticking back to the outer tick.
    void EndTick(const std::thread::id OuterTickingThread)
    {
        Elements.erase(std::remove_if(Elements.begin(), Elements.end(),
                                      [](const TSharedPtr<FElement>& Element) { return Element->bRemoved.load(); }),
                       Elements.end());
        TickingThread = OuterTickingThread;
    }

    void Remove(FElement& Element)
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        Element.bRemoved = true;
        if (TickingThread != std::this_thread::get_id())
        {
            ExecutionDone.wait(Lock, [this, &Element] { return Executing != &Element; });
        }
    }
};

bool FTSTicker::FDelegateHandle::IsValid() const
{
    const TSharedPtr<FElement> Pinned = Element.lock();
    return Pinned && !Pinned->bRemoved;
}

FTSTicker& FTSTicker::GetCoreTicker()
{
    static FTSTicker CoreTicker;
    return CoreTicker;
}

FTSTicker::FTSTicker() : State(MakeUnique<FState>()) {}

FTSTicker::~FTSTicker() = default;

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& Delegate, float InDelay)
{
    TSharedPtr<FElement> Element = MakeShared<FElement>();
    Element->Delegate = Delegate;
    Element->DelayTime = InDelay > 0.0f ? InDelay : 0.0f;
    Element->Owner = State.get();
    std::lock_guard<std::mutex> Lock(State->Mutex);
    Element->FireTime = State->CurrentTime + Element->DelayTime;
    State->AddedElements.push_back(Element);
    return FDelegateHandle(Element);
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const char* /*InName*/, float InDelay, TFunction<bool(float)> Function)
{
    return AddTicker(FTickerDelegate(std::move(Function)), InDelay);
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
    if (const TSharedPtr<FElement> Element = Handle.Element.lock())
    {
        Element->Owner->Remove(*Element);
    }
}

void FTSTicker::Tick(float DeltaTime)
{
    TArray<TSharedPtr<FElement>> Due;
    std::thread::id OuterTickingThread;
    {
        std::lock_guard<std::mutex> Lock(State->Mutex);
        OuterTickingThread = State->TickingThread;
        State->TickingThread = std::this_thread::get_id();
        State->CurrentTime += DeltaTime;
        for (TSharedPtr<FElement>& Added : State->AddedElements)
        {
            State->Elements.push_back(std::move(Added));
        }
        State->AddedElements.clear();
        for (const TSharedPtr<FElement>& Element : State->Elements)
        {
            if (!Element->bRemoved && Element->FireTime <= State->CurrentTime)
            {
                Due.push_back(Element);
            }
        }
        // Most frames nothing is due: the tick ends here, without taking the lock again.
        if (Due.empty())
        {
            State->EndTick(OuterTickingThread);
            return;
        }
    }
    for (const TSharedPtr<FElement>& Element : Due)
    {
        const FElement* OuterExecuting = nullptr;
        {
            std::lock_guard<std::mutex> Lock(State->Mutex);
            // Removed by a ticker that ran before it this frame, or already run by a tick nested in one.
            if (Element->bRemoved || Element->FireTime > State->CurrentTime)
            {
                continue;
            }
            OuterExecuting = State->Executing;
            State->Executing = Element.get();
        }
        const bool bKeepTicking = Element->Delegate.Execute(DeltaTime);
        {
            std::lock_guard<std::mutex> Lock(State->Mutex);
            State->Executing = OuterExecuting;
            if (!bKeepTicking)
            {
                Element->bRemoved = true;
            }
            else if (!Element->bRemoved)
            {
                Element->FireTime = State->CurrentTime + Element->DelayTime;
            }
        }
        State->ExecutionDone.notify_all();
    }
    std::lock_guard<std::mutex> Lock(State->Mutex);
    State->EndTick(OuterTickingThread);
}
