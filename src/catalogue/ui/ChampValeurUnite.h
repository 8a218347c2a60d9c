#pragma once
#include <QLineEdit>

// A field for a rate or an amount shown with its unit ("+1 234,50 €", "5,50 %"): only what a
// number and its unit are made of may be typed, anything else beeps; the text takes its
// form again when the field is left.
class ChampValeurUnite : public QLineEdit
{
    Q_OBJECT
public:
    explicit ChampValeurUnite(QWidget *parent = nullptr);

    // "%" or the currency.
    void setUnite(const QString &unite);
    const QString &unite() const { return m_unite; }
    // The value read from the text (0 when it holds none).
    double valeur() const;
    void setValeur(double valeur);
    // Gives the text its form again.
    void metEnForme();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_unite = QStringLiteral("%");
};
