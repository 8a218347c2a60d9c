#pragma once
#include <QDialog>
#include <optional>

class ChampValeurUnite;
class QLabel;
class QLineEdit;

// The value entry dialog ("Saisie de valeur") for rates and amounts. The caller prepares
// its caption, unit ("%" or the currency) and initial value, then shows it modally; OK
// (the default button, so Enter) confirms and valeur() gives the value.
class TFormSaisieValeur : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSaisieValeur(QWidget *parent = nullptr);

    void prepare(const QString &legende, const QString &unite, double valeur);
    // Prepares, shows modally and gives the value, or nothing when the user cancels.
    std::optional<double> demande(const QString &legende, const QString &unite, double valeur);

    double valeur() const { return m_valeur; }
    const QString &unite() const;
    QLineEdit *champValeur() const;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;

private:
    QLabel *m_legende;
    ChampValeurUnite *m_champ;
    double m_valeur = 0;
};
