#pragma once
// Makes single instances through their non-public parameterless constructor.
// A single-instance class keeps its constructor private or protected and
// befriends this creator; a class without a parameterless constructor is
// refused when the program is built.
#include <memory>

class SingletonCreator {
public:
    template <class T>
    static std::unique_ptr<T> Create() {
        static_assert(requires { new T(); }, "Non-Public Constructor() not found! in a single-instance type");
        return std::unique_ptr<T>(new T());
    }
};
