#pragma once
#include <QDialog>
#include <QList>
#include <QPair>

#include <array>
#include <functional>
#include <optional>

struct Reglages;
class CadreCouleursListes;
class CadreMail;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The program settings window ("Configuration générale du programme"): the general options,
// the list colours, the alternative texts, the currencies, the theme and the mail connection,
// and the doors to the styles, the print settings and the default VAT rate.
// "&Valider" copies every control into the settings (the mail connection also straight into
// the settings file) and signals reglagesAppliques() so that the open windows follow at
// once; "&Annuler" changes nothing.
class TFormConfigGen : public QDialog
{
    Q_OBJECT
public:
    // cheminSettings: the settings file the mail connection is read from and written to;
    // cheminStyles: the style file of the data folder.
    TFormConfigGen(Reglages &reglages, const QString &cheminSettings, const QString &cheminStyles, QWidget *parent = nullptr);

    // The windows this one opens; tests give their own.
    std::function<std::optional<double>(double tva)> demandeTva;
    std::function<void()> ouvreStyles;
    std::function<void()> ouvreImpression;

    // The default VAT rate confirmed through "Du Taux de TVA", applied by "&Valider".
    std::optional<double> tvaChoisie() const { return m_tva; }

    void accept() override;

signals:
    // The settings were confirmed: the theme, the lists and the labels follow.
    void reglagesAppliques();
    // The style window was closed: the style list is to be read again.
    void stylesModifies();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    QWidget *groupeOptions();
    QWidget *groupeMonnaies();
    QWidget *groupeTheme();
    QWidget *groupeTextes();
    QWidget *groupeEcrans();
    void montreReglages();
    void choisitTva();
    void ecritConnexion();

    Reglages &m_reglages;
    QString m_cheminSettings;
    QString m_cheminStyles;
    std::optional<double> m_tva;
    // Each tick box and the setting it shows.
    QList<QPair<QCheckBox *, bool Reglages::*>> m_cases;
    QButtonGroup *m_theme;
    CadreCouleursListes *m_couleurs;
    std::array<QLineEdit *, 5> m_textes{};
    CadreMail *m_mail;
};
