#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

// A ticker callback: takes the frame's delta time and answers whether to keep ticking. A delegate bound to an
// owner only runs while the owner lives; once it is gone the delegate answers false and is dropped.
class FTickerDelegate
{
public:
    FTickerDelegate() = default;
    // IsAlive, when given, tells whether the owner the function belongs to still exists.
    explicit FTickerDelegate(TFunction<bool(float)> InFunction, TFunction<bool()> InIsAlive = nullptr)
        : Function(std::move(InFunction)), IsAlive(std::move(InIsAlive))
    {
    }

    template <class LambdaType>
    static FTickerDelegate CreateLambda(LambdaType&& Lambda)
    {
        return FTickerDelegate(TFunction<bool(float)>(std::forward<LambdaType>(Lambda)));
    }

    // Holds the owner weakly and keeps it alive while the lambda runs.
    template <class OwnerType, class LambdaType>
    static FTickerDelegate CreateSPLambda(const TSharedPtr<OwnerType>& Owner, LambdaType&& Lambda)
    {
        const TWeakPtr<OwnerType> Weak = Owner;
        return FTickerDelegate(
            [Weak, Lambda = std::forward<LambdaType>(Lambda)](float DeltaTime) mutable
            {
                const TSharedPtr<OwnerType> Pinned = Weak.lock();
                return Pinned ? static_cast<bool>(Lambda(DeltaTime)) : false;
            },
            [Weak] { return !Weak.expired(); });
    }

    template <class OwnerType>
    static FTickerDelegate CreateSP(const TSharedPtr<OwnerType>& Owner, bool (OwnerType::*Method)(float))
    {
        const TWeakPtr<OwnerType> Weak = Owner;
        return FTickerDelegate(
            [Weak, Method](float DeltaTime)
            {
                const TSharedPtr<OwnerType> Pinned = Weak.lock();
                return Pinned ? ((*Pinned).*Method)(DeltaTime) : false;
            },
            [Weak] { return !Weak.expired(); });
    }

    bool IsBound() const { return Function && (!IsAlive || IsAlive()); }
    // False, without calling anything, when the delegate isn't bound.
    bool Execute(float DeltaTime) const { return IsBound() && Function(DeltaTime); }

private:
    TFunction<bool(float)> Function;
    TFunction<bool()> IsAlive;
};

// Callbacks run by the main loop in wall-clock time, also while the game is paused. A ticker with no delay runs
// on every Tick; one with a delay runs on the first Tick at which that much time has passed since it was added
// or last ran, and is handed the frame's delta (not the time since it last ran). A ticker that answers false is
// removed. Tickers added during a Tick start on the next one. Adding and removing are safe from any thread and
// from inside a ticker (the one running included); a removal from another thread waits for the ticker to
// finish if it is running, so once RemoveTicker returns the ticker never runs again.
class FTSTicker
{
public:
    struct FElement;

    // Valid while its ticker is registered.
    class FDelegateHandle
    {
    public:
        FDelegateHandle() = default;
        bool IsValid() const;
        void Reset() { Element.reset(); }
        friend bool operator==(const FDelegateHandle& A, const FDelegateHandle& B)
        {
            return !A.Element.owner_before(B.Element) && !B.Element.owner_before(A.Element);
        }

    private:
        friend class FTSTicker;
        explicit FDelegateHandle(TWeakPtr<FElement> InElement) : Element(std::move(InElement)) {}

        TWeakPtr<FElement> Element;
    };

    // The ticker the main loop ticks every frame.
    static FTSTicker& GetCoreTicker();

    FTSTicker();
    ~FTSTicker();
    FTSTicker(const FTSTicker&) = delete;
    FTSTicker& operator=(const FTSTicker&) = delete;

    FDelegateHandle AddTicker(const FTickerDelegate& Delegate, float InDelay = 0.0f);
    // The name is for people reading a debugger; it isn't used.
    FDelegateHandle AddTicker(const char* InName, float InDelay, TFunction<bool(float)> Function);
    // Nothing for a handle that is empty or whose ticker is already gone.
    static void RemoveTicker(FDelegateHandle Handle);

    void Tick(float DeltaTime);

private:
    struct FState;

    TUniquePtr<FState> State;
};
