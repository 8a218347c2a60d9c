#pragma once
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <memory>

class Orthographe;

// Draws and edits the cells of the line table: the label in a pop-up multi-line editor,
// progress bars in the "Avancement" column, row bands from the "Grille" settings, a
// thumbnail of the picture on picture lines.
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
    // Misspelt words of the labels underlined, in the cells and in the label editor.
    void setOrthographe(std::shared_ptr<Orthographe> orthographe) { m_orthographe = std::move(orthographe); }
    const std::shared_ptr<Orthographe> &orthographe() const { return m_orthographe; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // A picture line's label: a thumbnail of the picture (or a placeholder when the file is
    // gone), then its path.
    void peintImage(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, const QString &chemin) const;
    // A label with misspelt words: its text laid out with their underlines.
    void peintFautes(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The thumbnail of a picture file, read once; null when the file cannot be read.
    QPixmap vignette(const QString &chemin) const;

    mutable QHash<QString, QPixmap> m_vignettes;
    std::shared_ptr<Orthographe> m_orthographe;
    QColor m_c1, m_c2;
    int m_longueur = 0;
    bool m_sautsDeLigne = false;
    int m_largeurLibelle = 392;
};
