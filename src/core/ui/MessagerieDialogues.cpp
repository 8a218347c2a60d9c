/*
 * Asks and tells the user things in modal boxes that hold the caller until they close. The fixed
 * button sets share one helper, which builds the box, puts French captions on its standard buttons
 * and returns the one pressed; the yes/no and OK/cancel callers turn that into a bool. The task
 * box is built apart, because its buttons carry the caller's captions and its answer is an index
 * in the caller's list.
 */
#include "MessagerieDialogues.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {
// With a title, the title becomes the main text and the message moves below it as informative
// text. Closing the box without a choice counts as Cancel or No where the box has one, because Qt
// takes that button as the escape button.
int demande(QMessageBox::Icon icone, const QString &texte, QMessageBox::StandardButtons boutons,
            QMessageBox::StandardButton defaut, const QString &titre = {})
{
    QMessageBox box(icone, QStringLiteral("Ordival"), titre.isEmpty() ? texte : titre, boutons, QApplication::activeWindow());
    if (!titre.isEmpty())
        box.setInformativeText(texte);
    box.setDefaultButton(defaut);
    const struct { QMessageBox::StandardButton b; const char16_t *t; } francais[] = {
        {QMessageBox::Yes, u"&Oui"}, {QMessageBox::No, u"&Non"}, {QMessageBox::Ok, u"OK"}, {QMessageBox::Cancel, u"Annuler"}};
    // button() gives null for a button the box does not have, so one table serves all the sets.
    for (const auto &f : francais)
        if (QAbstractButton *b = box.button(f.b))
            b->setText(QString::fromUtf16(f.t));
    return box.exec();
}
// The message box's own button that shows the details takes our captions. The box sets its
// text when it shows and at each press: ours are put back once it has done so.
void libellesDetails(QMessageBox &box, const QString &montrer, const QString &masquer)
{
    QTimer::singleShot(0, &box, [&box, montrer, masquer] {
        auto *texte = box.findChild<QTextEdit *>();
        for (QPushButton *b : box.findChildren<QPushButton *>()) {
            if (b->text() != QMessageBox::tr("Show Details...") || !texte)
                continue;
            b->setText(montrer);
            QObject::connect(b, &QPushButton::clicked, &box, [b, texte, montrer, masquer] {
                b->setText(texte->isHidden() ? montrer : masquer);
            }, Qt::QueuedConnection);
        }
    });
}
} // namespace

void MessagerieDialogues::erreur(const QString &texte)
{
    demande(QMessageBox::Critical, texte, QMessageBox::Ok, QMessageBox::Ok);
}

void MessagerieDialogues::avertissement(const QString &texte)
{
    demande(QMessageBox::Warning, texte, QMessageBox::Ok, QMessageBox::Ok);
}

// No is the default, so Enter pressed in haste declines, unlike confirmationOuiNon() where it
// accepts.
bool MessagerieDialogues::avertissementOuiNon(const QString &texte)
{
    return demande(QMessageBox::Warning, texte, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void MessagerieDialogues::information(const QString &texte)
{
    demande(QMessageBox::Information, texte, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessagerieDialogues::confirmationOuiNon(const QString &texte, const QString &titre)
{
    return demande(QMessageBox::Question, texte, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, titre) == QMessageBox::Yes;
}

bool MessagerieDialogues::confirmationOkAnnuler(const QString &texte)
{
    return demande(QMessageBox::Question, texte, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

void MessagerieDialogues::bip()
{
    QApplication::beep();
}

int MessagerieDialogues::tache(const Tache &t)
{
    QMessageBox box(t.avertissement ? QMessageBox::Warning : QMessageBox::Information, t.titre.isEmpty() ? QStringLiteral("Ordival") : t.titre,
                    t.instruction, QMessageBox::NoButton, QApplication::activeWindow());
    // The main instruction stands out, as in a task dialog.
    box.setTextFormat(Qt::RichText);
    // Escaping comes before the line breaks are replaced; the other way round would show the break
    // tags as text.
    box.setText(QStringLiteral("<b>") + t.instruction.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</b>"));
    box.setInformativeText(t.pied.isEmpty() ? t.contenu : t.contenu + QStringLiteral("\n\n") + t.pied);
    if (!t.details.isEmpty()) {
        box.setDetailedText(t.details);
        if (!t.libelleDetails.isEmpty())
            libellesDetails(box, t.libelleDetails, t.libelleMasquerDetails);
    }
    // Kept in the caller's order, since the box may lay its buttons out differently.
    QList<QAbstractButton *> boutons;
    for (int i = 0; i < t.boutons.size(); ++i)
        boutons << box.addButton(t.boutons[i], QMessageBox::AcceptRole);
    if (t.defaut >= 0 && t.defaut < boutons.size())
        box.setDefaultButton(static_cast<QPushButton *>(boutons[t.defaut]));
    // These buttons all have the accept role, so with several of them Qt finds no escape button by
    // itself and would ignore Escape and the close box.
    if (t.defaut >= 0 && t.defaut < boutons.size())
        box.setEscapeButton(boutons[t.defaut]);
    box.exec();
    const int choisi = int(boutons.indexOf(box.clickedButton()));
    // With no captions given, Qt adds its own OK button: it is not in the list, indexOf() gives -1
    // and the default is returned as it came.
    return choisi >= 0 ? choisi : t.defaut;
}
