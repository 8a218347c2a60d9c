#pragma once
#include <QDateTime>

// The program's clock: the one place that says what time it is, for what depends on the
// moment (reminders falling due, their snooze, the dates proposed in the windows). Tests
// install a clock they set, as they install their own message helper.
class Horloge
{
public:
    virtual ~Horloge() = default;
    virtual QDateTime maintenant() const { return QDateTime::currentDateTime(); }

    static const Horloge &courante();
    // Installs h as the current clock (not owned); nullptr restores the system's.
    static void installe(const Horloge *h);
};

// The current moment of the current clock.
inline QDateTime maintenant()
{
    return Horloge::courante().maintenant();
}
