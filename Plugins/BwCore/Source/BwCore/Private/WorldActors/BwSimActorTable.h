#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "GameFramework/Actor.h"
#include "UObject/Casts.h"
#include "UObject/WeakObjectPtr.h"

#include <algorithm>

// No marks beside an entry.
struct FBwNoActorMarks
{
};

// Simulation ids and the actors that show them, one flat list in ascending id order: a walk visits the actors in
// the order their records were made without chasing tree nodes, and a look-up is a search of that list. A walk
// hands over each actor as a TActor (null when it is gone or of another class), worked out again only after
// objects went or were marked for destruction. Beside each entry stand marks of the walker's own (TMarks, reset
// whenever the id gets an actor). The list may change while it is walked, as an ordered map would allow: an
// entry let go is only marked gone until the walk ends, and one added is visited when its id lies ahead.
template <class TActor, class TMarks = FBwNoActorMarks>
class TBwSimActorTable
{
public:
    struct FEntry
    {
        int32 Id = 0;
        bool bGone = false;
        TWeakObjectPtr<AActor> Actor;
        // Actor as a TActor; forgotten until the first visit, and whenever the id gets an actor.
        TKeptWhileNothingFreed<TActor*> Live{};
        TMarks Marks{};
    };

    // The actor under the id while it is live; null when none or gone.
    AActor* FindLive(const int32 Id) const
    {
        const FEntry* const Entry = Find(Id);
        return Entry ? Entry->Actor.Get() : nullptr;
    }
    bool contains(const int32 Id) const { return Find(Id) != nullptr; }
    bool empty() const { return Entries.size() == GoneCount; }

    // Maps the id to the actor, replacing whatever it had, with fresh marks.
    void insert_or_assign(const int32 Id, AActor* const Actor)
    {
        const auto Place = LowerBound(Id);
        if (Place != Entries.end() && Place->Id == Id)
        {
            if (Place->bGone)
            {
                Place->bGone = false;
                --GoneCount;
            }
            *Place = FEntry{Id, false, TWeakObjectPtr<AActor>(Actor)};
            return;
        }
        const size_t Index = static_cast<size_t>(Place - Entries.begin());
        Entries.insert(Place, FEntry{Id, false, TWeakObjectPtr<AActor>(Actor)});
        // A walk that stands at or past the new entry moves on with the entry it stood at.
        for (size_t* const Cursor : Cursors)
        {
            if (*Cursor >= Index)
            {
                ++*Cursor;
            }
        }
    }

    void erase(const int32 Id)
    {
        const auto Place = LowerBound(Id);
        if (Place == Entries.end() || Place->Id != Id || Place->bGone)
        {
            return;
        }
        if (!Cursors.empty())
        {
            LetGo(*Place);
            return;
        }
        Entries.erase(Place);
    }

    // Calls Visit(Id, Actor, Marks) for every entry in id order; an entry whose visit returns false is let go.
    // Marks is a copy (a visit may change the list), written back unless the entry went or was given an actor.
    template <class FVisit>
    void Walk(FVisit&& Visit)
    {
        size_t Cursor = 0;
        Cursors.push_back(&Cursor);
        for (; Cursor < Entries.size(); ++Cursor)
        {
            VisitAt(Cursor, Visit);
        }
        EndVisits();
    }

    // Visits the id's entry, when it has one, as Walk would.
    template <class FVisit>
    void VisitOne(const int32 Id, FVisit&& Visit)
    {
        size_t Cursor = static_cast<size_t>(LowerBound(Id) - Entries.begin());
        if (Cursor == Entries.size() || Entries[Cursor].Id != Id)
        {
            return;
        }
        Cursors.push_back(&Cursor);
        VisitAt(Cursor, Visit);
        EndVisits();
    }

    // Every entry in id order, gone ones too while a walk is under way.
    auto begin() const { return Entries.begin(); }
    auto end() const { return Entries.end(); }

private:
    // One visit of Walk's, at the cursor that Cursors holds last.
    template <class FVisit>
    void VisitAt(const size_t& Cursor, FVisit& Visit)
    {
        if (Entries[Cursor].bGone)
        {
            return;
        }
        FEntry& Visited = Entries[Cursor];
        if (!Visited.Live.IsKept())
        {
            Visited.Live.Keep(Cast<TActor>(Visited.Actor.Get()));
        }
        const int32 Id = Visited.Id;
        TMarks Marks = Visited.Marks;
        const bool bKeep = Visit(Id, Visited.Live.GetKept(), Marks);
        FEntry& Entry = Entries[Cursor];
        // Let go, or given an actor afresh (with fresh marks), during its own visit.
        if (Entry.bGone || Entry.Live.IsForgotten())
        {
            return;
        }
        if (!bKeep)
        {
            LetGo(Entry);
            return;
        }
        Entry.Marks = Marks;
    }
    // Ends the innermost visits; the outermost's end drops the entries let go meanwhile.
    void EndVisits()
    {
        Cursors.pop_back();
        if (Cursors.empty() && GoneCount > 0)
        {
            std::erase_if(Entries, [](const FEntry& Entry) { return Entry.bGone; });
            GoneCount = 0;
        }
    }
    auto LowerBound(const int32 Id)
    {
        return std::lower_bound(Entries.begin(), Entries.end(), Id,
                                [](const FEntry& Entry, const int32 Key) { return Entry.Id < Key; });
    }
    const FEntry* Find(const int32 Id) const
    {
        const auto Place = const_cast<TBwSimActorTable*>(this)->LowerBound(Id);
        return Place != Entries.end() && Place->Id == Id && !Place->bGone ? &*Place : nullptr;
    }
    void LetGo(FEntry& Entry)
    {
        Entry.bGone = true;
        Entry.Actor.Reset();
        Entry.Live.Forget();
        ++GoneCount;
    }

    TArray<FEntry> Entries;
    size_t GoneCount = 0;
    // The place of every walk under way, innermost last.
    TArray<size_t*> Cursors;
};
