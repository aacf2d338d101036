#pragma once

#include "gui/core/LuSlotTarget.h"

#include <memory>
#include <type_traits>
#include <vector>

// Calls member functions of live receivers, in connection order. Emission runs on a snapshot:
// connections made or removed by a callback count from the next emission, and a receiver
// destroyed by an earlier callback of the same emission is skipped.
//
//     class Blinker : public LuSlotTarget { public: void onTick(); };
//     timer.timeout.connect(&blinker, &Blinker::onTick);
template<class... Args>
class LuSignal {
public:
    LuSignal() = default;
    LuSignal(const LuSignal&) = delete;
    LuSignal& operator=(const LuSignal&) = delete;

    // R is the receiver's class, M the class that declares the member (R itself or a base).
    template<class R, class M>
    void connect(R* receiver, void (M::*method)(Args...))
    {
        static_assert(std::is_base_of<LuSlotTarget, R>::value, "receivers derive from LuSlotTarget");
        static_assert(std::is_base_of<M, R>::value, "the member belongs to the receiver");
        if (!receiver || !method)
            return;
        purge();
        mutableList().push_back(std::make_shared<MemberConnection<M>>(receiver, receiver, method));
    }

    void emit(Args... args)
    {
        purge();
        if (!m_list)
            return;
        // The snapshot keeps the connections alive even if a callback destroys this signal.
        std::shared_ptr<const List> snapshot = m_list;
        for (const auto& connection : *snapshot)
            connection->call(args...);
    }

    // Removes the receiver's connections and those of dead receivers.
    void disconnect(const LuSlotTarget* receiver)
    {
        removeIf([receiver](const Connection& c) { return !c.isAlive() || c.receiver() == receiver; });
    }

    template<class R, class M>
    void disconnect(R* receiver, void (M::*method)(Args...))
    {
        if (!receiver)
            return;
        MemberConnection<M> wanted(receiver, receiver, method);
        removeIf([&wanted](const Connection& c) { return c.equals(wanted); });
    }

    void disconnectAll() { m_list.reset(); }

    // Connections held, dead receivers not yet purged included.
    int connectionCount() const { return m_list ? int(m_list->size()) : 0; }

private:
    class Connection {
    public:
        explicit Connection(const LuSlotTarget* receiver) : m_liveness(receiver->liveness()) { m_liveness->retain(); }
        virtual ~Connection() { m_liveness->release(); }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

        virtual void call(Args... args) const = 0;
        virtual bool equals(const Connection& other) const = 0;
        bool isAlive() const { return m_liveness->object != nullptr; }
        const LuSlotTarget* receiver() const { return m_liveness->object; }

    protected:
        LuSlotLiveness* m_liveness;
    };

    template<class R>
    class MemberConnection final : public Connection {
    public:
        using Method = void (R::*)(Args...);
        MemberConnection(const LuSlotTarget* target, R* receiver, Method method)
            : Connection(target), m_receiver(receiver), m_method(method) {}

        void call(Args... args) const override
        {
            if (this->isAlive())
                (m_receiver->*m_method)(args...);
        }
        bool equals(const Connection& other) const override
        {
            auto* same = dynamic_cast<const MemberConnection*>(&other);
            return same && same->m_receiver == m_receiver && same->m_method == m_method;
        }

    private:
        R* m_receiver;
        Method m_method;
    };

    using List = std::vector<std::shared_ptr<const Connection>>;

    // Copy on write: an emission in progress keeps reading its own snapshot.
    List& mutableList()
    {
        if (!m_list)
            m_list = std::make_shared<List>();
        else if (m_list.use_count() > 1)
            m_list = std::make_shared<List>(*m_list);
        return *m_list;
    }

    void purge()
    {
        removeIf([](const Connection& c) { return !c.isAlive(); });
    }

    template<class Pred>
    void removeIf(Pred pred)
    {
        if (!m_list)
            return;
        bool any = false;
        for (const auto& c : *m_list)
            any = any || pred(*c);
        if (!any)
            return;
        List kept;
        for (const auto& c : *m_list) {
            if (!pred(*c))
                kept.push_back(c);
        }
        m_list = std::make_shared<List>(std::move(kept));
    }

    std::shared_ptr<List> m_list;
};
