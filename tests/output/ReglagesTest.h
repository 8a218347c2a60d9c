#pragma once
// Helpers of the settings window tests: the settings seen as the keys the file would hold,
// and a control set as a user would set it.
#include "TestEnv.h"
#include "core/IniFile.h"
#include "core/UDmFonction.h"
#include "core/Reglages.h"
#include "output/ui/PastilleCouleur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

// The functions module on a data root of the test home, its data folder made.
inline std::unique_ptr<TDMFonction> fonctionDeTest(const TestHome &home)
{
    TDMFonction::Options o;
    o.racine = home.path() + QStringLiteral("/racine/");
    o.cheminProgramme = QStringLiteral(ORDIVAL_PROGRAM_DIR);
    auto f = std::make_unique<TDMFonction>(o);
    QDir().mkpath(f->CheminDatas);
    return f;
}

// "Section/Key" -> text, as the settings would be written at quitting.
inline QMap<QString, QString> clesReglages(Reglages r)
{
    IniFile ini;
    r.sauve(ini);
    QMap<QString, QString> cles;
    for (const QString &section : {QStringLiteral("GeneralSettingsORV"), QStringLiteral("DiversORV"), QStringLiteral("Grille")})
        for (const QString &cle : ini.keys(section))
            cles.insert(section + QLatin1Char('/') + cle, ini.value(section, cle));
    return cles;
}

// The keys whose text differs between two sets of settings.
inline QMap<QString, QString> difference(const Reglages &avant, const Reglages &apres)
{
    const QMap<QString, QString> a = clesReglages(avant);
    QMap<QString, QString> d;
    const QMap<QString, QString> b = clesReglages(apres);
    for (auto i = b.cbegin(); i != b.cend(); ++i)
        if (a.value(i.key()) != i.value())
            d.insert(i.key(), i.value());
    return d;
}

// The colour the chooser answers in the tests, until the guard ends.
struct ChoixCouleur
{
    explicit ChoixCouleur(const QColor &c)
        : m_avant(PastilleCouleur::choisisseur())
    {
        PastilleCouleur::choisisseur() = [c](const QColor &, QWidget *) -> std::optional<QColor> { return c; };
    }
    ~ChoixCouleur() { PastilleCouleur::choisisseur() = m_avant; }
    PastilleCouleur::Choisisseur m_avant;
};

// Sets a control as the user would: ticks or unticks, types, picks, clicks a swatch (the
// chooser answering `valeur`, a QColor).
inline bool regleControle(QWidget *w, const QVariant &valeur)
{
    if (auto *p = qobject_cast<PastilleCouleur *>(w)) {
        ChoixCouleur choix(valeur.value<QColor>());
        QTest::mouseClick(p, Qt::LeftButton);
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        if (c->isChecked() != valeur.toBool())
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
        return c->isChecked() == valeur.toBool();
    } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(4, r->height() / 2));
        return r->isChecked();
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->selectAll();
        // Typed key by key; letters beyond ASCII come as the text of an unnamed key.
        for (const QChar c : valeur.toString()) {
            if (c.unicode() < 0x80)
                QTest::keyClick(e, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        return e->text() == valeur.toString();
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        s->setValue(valeur.toInt());
    } else if (auto *d = qobject_cast<QDoubleSpinBox *>(w)) {
        d->setValue(valeur.toDouble());
    } else if (auto *sl = qobject_cast<QSlider *>(w)) {
        sl->setValue(valeur.toInt());
    } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
        const int i = cb->findText(valeur.toString());
        if (i < 0)
            return false;
        cb->setCurrentIndex(i);
    } else {
        return false;
    }
    return true;
}
