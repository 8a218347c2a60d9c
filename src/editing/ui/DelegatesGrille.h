#pragma once
#include <QStyledItemDelegate>

// Draws and edits the cells of the line table: the label in a pop-up multi-line editor,
// progress bars in the "Avancement" column, row bands from the "Grille" settings.
class DelegueGrilleDocument : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegueGrilleDocument(QObject *parent = nullptr);

    // Bands: every `longueur` rows the colour changes between c1 and c2; off when longueur <= 0.
    void setBandes(const QColor &c1, const QColor &c2, int longueur);
    // Return inserts a line break in labels (and leaves word wrapping to the user).
    void setSautsDeLigne(bool permis) { m_sautsDeLigne = permis; }
    // Width of the label column: the editor is 20 pixels wider.
    void setLargeurLibelle(int largeur) { m_largeurLibelle = largeur; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QColor m_c1, m_c2;
    int m_longueur = 0;
    bool m_sautsDeLigne = false;
    int m_largeurLibelle = 392;
};
