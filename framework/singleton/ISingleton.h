/*
 * Gives a newly made single instance one place to initialise itself.
 */
#pragma once

class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void OnSingletonInit() = 0;
};
