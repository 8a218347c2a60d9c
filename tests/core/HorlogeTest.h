#pragma once
// A clock the test sets: the program's current moment while it lives.
#include "core/Horloge.h"

class HorlogeTest : public Horloge
{
public:
    explicit HorlogeTest(const QDateTime &instant) : instant(instant) { Horloge::installe(this); }
    ~HorlogeTest() override { Horloge::installe(nullptr); }
    QDateTime maintenant() const override { return instant; }

    QDateTime instant;
};
