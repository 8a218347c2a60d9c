#include "DelegatesGrille.h"

#include "editing/GrilleDocument.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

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

void DelegueGrilleDocument::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_longueur > 0)
        option->backgroundBrush = (index.row() / m_longueur) % 2 == 0 ? m_c1 : m_c2;
    // Priced lines in blue, text lines in green; computed amounts in black, whatever the theme.
    const int c = index.column();
    if (c != GrilleDocument::ColTotal && c != GrilleDocument::ColSituation && c != GrilleDocument::ColAvanceDebut) {
        const QVariant prix = index.model()->index(index.row(), GrilleDocument::ColPrix).data(Qt::EditRole);
        const bool priced = !prix.toString().isEmpty() && prix.toString() != QStringLiteral("0");
        option->palette.setColor(QPalette::Text, priced ? QColor(0x1d, 0x4e, 0xd8) : QColor(0x15, 0x80, 0x3d));
    } else {
        option->palette.setColor(QPalette::Text, Qt::black);
    }
}

void DelegueGrilleDocument::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != GrilleDocument::ColBarre) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem fond = option;
    initStyleOption(&fond, index);
    fond.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fond, painter);
    const QVariant v = index.data(Qt::DisplayRole);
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
        e->setTabChangesFocus(true);
        e->installEventFilter(const_cast<DelegueGrilleDocument *>(this));
        return e;
    }
    auto *e = new QLineEdit(parent);
    e->setAlignment(index.column() == GrilleDocument::ColUnite ? Qt::AlignLeft : Qt::AlignRight);
    e->setFrame(false);
    return e;
}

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
            if (m_sautsDeLigne && !(k->modifiers() & Qt::ControlModifier))
                return false; // the editor inserts the line break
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
