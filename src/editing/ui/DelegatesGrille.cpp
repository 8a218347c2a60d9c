/*
 * Paints and edits the grid's cells according to their column and content. Painting starts from
 * initStyleOption, which sets the band and text colours, then branches to a picture, a label with
 * spelling marks, a progress bar or the standard cell. Labels get a multi-line editor whose keys
 * pass through eventFilter, while other columns use a plain line editor and the base class for
 * data transfer. The row height from sizeHint and the margins in peintImage depend on each other.
 */
#include "DelegatesGrille.h"
#include "output/ReglesConfiguration.h"

#include "OrthographeEditeur.h"
#include "editing/GrilleDocument.h"
#include "editing/Orthographe.h"
#include "editing/TypesLigne.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextLayout>

DelegueGrilleDocument::DelegueGrilleDocument(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void DelegueGrilleDocument::setBandes(const QColor &c1, const QColor &c2, int longueur)
{
    m_c1 = c1;
    m_c2 = c2;
    m_longueur = longueur;
}

// The base class also calls this from its own paint and sizeHint, so standard cells get the same
// colours as the specially drawn ones. The base version runs first because it fills the option
// that is adjusted here.
void DelegueGrilleDocument::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // No value means no band, and the background set by the base class stays.
    if (const std::optional<int> bande = configuration::bande(index.row(), m_longueur))
        option->backgroundBrush = *bande == 0 ? m_c1 : m_c2;
    // Priced lines in blue, text lines in green; computed amounts in black, whatever the theme.
    const int c = index.column();
    if (c != GrilleDocument::ColTotal && c != GrilleDocument::ColSituation && c != GrilleDocument::ColAvanceDebut) {
        // The price is read from the row's price column, not from the painted cell, so the other
        // cells of a line share its colour. A price that is empty or exactly "0" makes it a text
        // line.
        const QVariant prix = index.model()->index(index.row(), GrilleDocument::ColPrix).data(Qt::EditRole);
        const bool priced = !prix.toString().isEmpty() && prix.toString() != QStringLiteral("0");
        option->palette.setColor(QPalette::Text, priced ? QColor(0x1d, 0x4e, 0xd8) : QColor(0x15, 0x80, 0x3d));
    } else {
        option->palette.setColor(QPalette::Text, Qt::black);
    }
}

namespace {
const int HauteurVignette = 48;

// Gives a picture only for the label column; for other columns the label is not even parsed. The
// edit text is used, not the display text.
std::optional<lignes::Image> imageDeLaLigne(const QModelIndex &index)
{
    if (index.column() != GrilleDocument::ColLibelle)
        return std::nullopt;
    return lignes::image(index.data(Qt::EditRole).toString());
}
} // namespace

QSize DelegueGrilleDocument::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize taille = QStyledItemDelegate::sizeHint(option, index);
    // The 6 extra pixels are the 3-pixel margins above and below the thumbnail in peintImage: 48 +
    // 6 = 54 at least.
    if (imageDeLaLigne(index))
        taille.setHeight(std::max(taille.height(), HauteurVignette + 6));
    return taille;
}

// A failed read is cached as well, so a missing picture is not tried again at each repaint. When
// the file appears, its date replaces the -1 in the key and it is read afresh.
QPixmap DelegueGrilleDocument::vignette(const QString &chemin) const
{
    // Keyed by the file's date too: a picture replaced or removed meanwhile shows as it is now.
    const QFileInfo fichier(chemin);
    const QString cle = chemin + QLatin1Char('|') + QString::number(fichier.exists() ? fichier.lastModified().toMSecsSinceEpoch() : -1);
    const auto trouvee = m_vignettes.constFind(cle);
    if (trouvee != m_vignettes.cend())
        return *trouvee;
    QImageReader lecteur(chemin);
    // Applies the orientation stored in the picture, as cameras do for photos taken upright.
    lecteur.setAutoTransform(true);
    const QSize taille = lecteur.size();
    // Scaling during the read avoids holding the full picture in memory. The box is 192 by 48:
    // 1600 x 1200 becomes 64 x 48, and 4000 x 400 is limited by its width and becomes 192 x 19.
    // Pictures no higher than 48 pixels, or whose size is unknown beforehand, are read as they
    // are.
    if (taille.isValid() && taille.height() > HauteurVignette)
        lecteur.setScaledSize(taille.scaled(HauteurVignette * 4, HauteurVignette, Qt::KeepAspectRatio));
    const QPixmap v = QPixmap::fromImage(lecteur.read());
    m_vignettes.insert(cle, v);
    return v;
}

void DelegueGrilleDocument::peintImage(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, const QString &chemin) const
{
    QStyleOptionViewItem fond = option;
    initStyleOption(&fond, index);
    // With the text cleared, the style draws only the background, band and selection; the path is
    // drawn further down, beside the thumbnail.
    fond.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fond, painter);
    const QRect r = option.rect.adjusted(3, 3, -3, -3);
    const QPixmap v = vignette(chemin);
    // The frame never exceeds the cell's inner rectangle. Since the source rectangle below has the
    // same size, a thumbnail too large for the cell is cropped, not squeezed.
    QRect cadre(r.topLeft(), v.isNull() ? QSize(HauteurVignette, std::min(HauteurVignette, r.height())) : v.size().boundedTo(r.size()));
    painter->save();
    if (v.isNull()) {
        // The file is gone: a crossed frame, and the path says so.
        painter->setPen(QPen(QColor(0xb9, 0x1c, 0x1c), 1, Qt::DashLine));
        painter->drawRect(cadre.adjusted(0, 0, -1, -1));
        painter->drawLine(cadre.topLeft(), cadre.bottomRight());
        painter->drawLine(cadre.topRight(), cadre.bottomLeft());
    } else {
        painter->drawPixmap(cadre, v, QRect(QPoint(), cadre.size()));
    }
    const QRect texte = r.adjusted(cadre.width() + 6, 0, 0, 0);
    const bool choisie = option.state & QStyle::State_Selected;
    // Red marks a missing picture only while the line is not selected; on a selected line the text
    // takes the highlight colour, as in the other cells.
    painter->setPen(v.isNull() && !choisie ? QColor(0xb9, 0x1c, 0x1c) : fond.palette.color(choisie ? QPalette::HighlightedText : QPalette::Text));
    const QString legende = v.isNull() ? QStringLiteral("Image introuvable : ") + chemin : chemin;
    painter->drawText(texte, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, legende);
    painter->restore();
}

void DelegueGrilleDocument::peintFautes(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    // The positions returned refer to this display text, so the same text has to be laid out
    // below.
    const QList<Orthographe::Faute> fautes = m_orthographe->fautes(o.text);
    if (fautes.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Laid out as the view lays out its cells: same text rectangle, margins and wrapping.
    QString texte = o.text;
    // One character replaces one character, so the fault positions stay valid, and QTextLayout
    // breaks the line at the separator.
    texte.replace(QLatin1Char('\n'), QChar::LineSeparator);
    o.text.clear();
    QStyle *style = o.widget ? o.widget->style() : QApplication::style();
    // Draws the cell without its text, which was copied beforehand; otherwise the text would
    // appear twice.
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    const int marge = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget).adjusted(marge, 0, -marge, 0);
    QTextLayout mise(texte, o.font);
    QTextOption options;
    options.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(options);
    QList<QTextLayout::FormatRange> formats;
    for (const Orthographe::Faute &f : fautes)
        formats << QTextLayout::FormatRange{f.debut, f.longueur, orthographe::formatFaute()};
    mise.setFormats(formats);
    qreal hauteur = 0;
    mise.beginLayout();
    // Each line takes the cell's width and is placed under the previous one; the height added up
    // serves to centre the text.
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
        ligne.setLineWidth(r.width());
        ligne.setPosition(QPointF(0, hauteur));
        hauteur += ligne.height();
    }
    mise.endLayout();
    painter->save();
    painter->setClipRect(r);
    painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // Centred vertically when it fits: 30 pixels of text in a 60-pixel cell start 15 down. Taller
    // text starts at the top and the clip cuts its end, so the beginning stays readable.
    mise.draw(painter, QPointF(r.left(), r.top() + std::max<qreal>(0, (r.height() - hauteur) / 2)));
    painter->restore();
}

// The order of the tests matters: a picture line's label is a path and must not reach the spelling
// check. Without a spelling checker, labels are painted as standard cells.
void DelegueGrilleDocument::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (const std::optional<lignes::Image> image = imageDeLaLigne(index)) {
        peintImage(painter, option, index, image->chemin);
        return;
    }
    if (index.column() == GrilleDocument::ColLibelle && m_orthographe) {
        peintFautes(painter, option, index);
        return;
    }
    if (index.column() != GrilleDocument::ColBarre) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem fond = option;
    initStyleOption(&fond, index);
    fond.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fond, painter);
    const QVariant v = index.data(Qt::DisplayRole);
    // A line without progress keeps its background and shows no bar, unlike a line at 0, which
    // shows an empty bar with "0%".
    if (!v.isValid())
        return;
    QStyleOptionProgressBar barre;
    barre.rect = option.rect.adjusted(4, 4, -4, -4);
    barre.minimum = 0;
    barre.maximum = 100;
    barre.progress = v.toInt();
    barre.text = QString::number(barre.progress) + QLatin1Char('%');
    barre.textVisible = true;
    barre.textAlignment = Qt::AlignCenter;
    barre.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    barre.palette = option.palette;
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &barre, painter);
}

QWidget *DelegueGrilleDocument::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() == GrilleDocument::ColLibelle) {
        auto *e = new QPlainTextEdit(parent);
        e->setObjectName(QStringLiteral("EditeurLibelle"));
        e->setAccessibleName(QStringLiteral("Libellé"));
        e->setLineWrapMode(m_sautsDeLigne ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // Keeps the Tab key for moving on instead of inserting a tab in the label.
        e->setTabChangesFocus(true);
        // The filter needs a non-const object while createEditor is const, hence the cast.
        e->installEventFilter(const_cast<DelegueGrilleDocument *>(this));
        if (m_orthographe)
            orthographe::equipe(e, m_orthographe);
        return e;
    }
    auto *e = new QLineEdit(parent);
    e->setAlignment(index.column() == GrilleDocument::ColUnite ? Qt::AlignLeft : Qt::AlignRight);
    e->setFrame(false);
    return e;
}

// The whole label is selected, so typing replaces it.
void DelegueGrilleDocument::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *e = qobject_cast<QPlainTextEdit *>(editor)) {
        e->setPlainText(index.data(Qt::EditRole).toString());
        e->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DelegueGrilleDocument::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *e = qobject_cast<QPlainTextEdit *>(editor)) {
        model->setData(index, e->toPlainText());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void DelegueGrilleDocument::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The pop-up covers neighbouring cells, so it is raised above its siblings. With the default
    // width of 392 it is 412 wide; a 22-pixel row gives 100 in height and a 140-pixel row gives
    // 140.
    if (index.column() == GrilleDocument::ColLibelle) {
        // A pop-up editor a little wider than the column and 100 pixels high.
        editor->setGeometry(option.rect.x(), option.rect.y(), m_largeurLibelle + 20, std::max(100, option.rect.height()));
        editor->raise();
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

bool DelegueGrilleDocument::eventFilter(QObject *object, QEvent *event)
{
    auto *e = qobject_cast<QPlainTextEdit *>(object);
    if (e && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // When line breaks are allowed, Ctrl+Return validates the label; when they are not,
            // Return does so with or without a modifier.
            if (m_sautsDeLigne && !(k->modifiers() & Qt::ControlModifier))
                return false; // the editor inserts the line break
            // The commit comes first because the view reads the text from the editor, which
            // closing disposes of. Escape closes without a commit, so the model keeps its value.
            emit commitData(e);
            emit closeEditor(e, QAbstractItemDelegate::NoHint);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            emit closeEditor(e, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
