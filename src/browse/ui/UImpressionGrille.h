#pragma once
#include "browse/ImpressionTableau.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QRadioButton;

// The print preview of a grid ("Prévisualisation"): the pages as they will print, "<" and ">"
// to turn them, the printer's set-up, "Imprimer" and "Fermer". Shown maximized.
class TFormApercuGrille : public QDialog
{
    Q_OBJECT
public:
    TFormApercuGrille(const ImpressionTableau &impression, const MiseEnPageTableau &miseEnPage, QWidget *parent = nullptr);
    ~TFormApercuGrille() override;

    QPrinter &imprimante() { return *m_imprimante; }
    QPrintPreviewWidget *apercu() const { return m_apercu; }
    int pageCourante() const;
    int nombrePages() const;

    // The print dialog (true: print on the printer as set in it); tests answer for the user.
    std::function<bool(QPrinter &)> choisitImprimante;
    // The printer's page set-up (paper, orientation, margins); true when changed.
    std::function<bool(QPrinter &)> configureImprimante;

    void pagePrecedente();
    void pageSuivante();
    void BtImprimerClick();
    void BtImprimanteClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    void majPage();

    ImpressionTableau m_impression;
    std::unique_ptr<QPrinter> m_imprimante;
    QPrintPreviewWidget *m_apercu;
    QPushButton *m_precedente;
    QPushButton *m_suivante;
    QLabel *m_page;
};

// The page set-up of a grid print: title, borders, fonts, date and time, page numbers,
// margins and spacing in millimetres, orientation; the set-up can be kept for the next prints.
class TFormMiseEnPageGrille : public QDialog
{
    Q_OBJECT
public:
    explicit TFormMiseEnPageGrille(const MiseEnPageTableau &miseEnPage, QWidget *parent = nullptr);

    MiseEnPageTableau miseEnPage() const;
    // "Enregistrer ces réglages" was checked.
    bool aEnregistrer() const;

    // The font dialog (the chosen font, or nothing when cancelled); tests answer for the user.
    std::function<std::optional<QFont>(const QFont &actuelle, const QString &titre)> choisitPolice;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    QPushButton *boutonPolice(const QString &legende, const QString &nom, QFont &police, QLabel *&apercu);
    static QString textePolice(const QFont &police);
    QDoubleSpinBox *millimetres(const QString &nom, double valeur, const QString &nomAccessible);

    QFont m_policeTitre;
    QFont m_policeTableau;
    QLineEdit *m_titre;
    QCheckBox *m_bordures;
    QLabel *m_apercuTitre = nullptr;
    QLabel *m_apercuTableau = nullptr;
    QCheckBox *m_dateHeure;
    QCheckBox *m_pages;
    QDoubleSpinBox *m_gauche;
    QDoubleSpinBox *m_haut;
    QDoubleSpinBox *m_droite;
    QDoubleSpinBox *m_bas;
    QDoubleSpinBox *m_espacement;
    QRadioButton *m_portrait;
    QRadioButton *m_paysage;
    QCheckBox *m_enregistrer;
};
