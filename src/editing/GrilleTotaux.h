#pragma once
#include <QAbstractTableModel>
#include <array>
#include <optional>

struct Reglages;

// The totals table `GridTotal`: seven rows (label, rate in percent, amount).
// Amounts are held rounded to cents and rates to two decimals.
class GrilleTotaux : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Ligne { HT, TVA, TTC, Acomptes, Retenue, Prorata, Reste, NbLignes };
    enum Colonne { ColLibelle, ColTaux, ColMontant, NbColonnes };

    explicit GrilleTotaux(QObject *parent = nullptr);

    // Labels from the settings ("RetGar", "cptProrata") and the default VAT rate; every
    // amount 0, every other rate blank.
    void initialise(const Reglages &reglages);
    // Only the labels that follow the settings ("RetGar", "cptProrata"), amounts kept.
    void setLibelles(const Reglages &reglages);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    std::optional<double> taux(Ligne l) const { return m_lignes[l].taux; }
    double montant(Ligne l) const { return m_lignes[l].montant; }
    QString libelle(Ligne l) const { return m_lignes[l].libelle; }
    void setTaux(Ligne l, std::optional<double> taux);
    void setMontant(Ligne l, double montant);

    // Recomputes every row from the total before tax. `devis`: deposits are not deducted.
    void calcule(double totalHT, bool devis, bool arrondiComptable);
    // The totals of `source` as "Prix Net" prints them: the prices stand as they are, without
    // VAT, so the total is the total before tax, every rate (deposit, retention, prorata)
    // applies to it and the amount still due is that total less what is deducted.
    void prendNets(const GrilleTotaux &source, bool devis);

private:
    struct Rang
    {
        QString libelle;
        std::optional<double> taux;
        double montant = 0;
    };
    void signale();
    std::array<Rang, NbLignes> m_lignes;
};
