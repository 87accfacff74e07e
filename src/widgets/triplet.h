// Three values held together; graphs take their edges as (from, to, weight).
#pragma once

#include <utility>

template <class A, class B, class C>
class Triplet {
public:
    // The empty braces on the members make built-in types start at zero.
    Triplet() = default;
    // Parameters share the members' names: inside the parentheses the parameter is meant, so each
    // argument is moved into its member.
    Triplet(A first, B second, C third) : first(std::move(first)), second(std::move(second)), third(std::move(third)) {}

    const A& First() const { return first; }
    void SetFirst(A value) { first = std::move(value); }
    const B& Second() const { return second; }
    void SetSecond(B value) { second = std::move(value); }
    const C& Third() const { return third; }
    void SetThird(C value) { third = std::move(value); }

private:
    A first{};
    B second{};
    C third{};
};
