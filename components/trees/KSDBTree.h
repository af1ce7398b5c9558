#pragma once

#include "platform/data/DataSource.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>

#include <vector>

namespace tavrin {

/// Shows a dataset whose records point to their parent record as a tree: each record is a node named by its key,
/// placed under the node of its parent key and labelled with the key and the display field. The tree follows the
/// dataset (it is rebuilt when the rows change, the current record is selected, an edit of the display field shows
/// at once) and the dataset follows the tree (choosing a node moves to its record).
///
/// The whole hierarchy is built at once, from the records whose parent key is `Inicio`. Data that lead back to a
/// node already on the way down end there, so a cycle in the parent links never makes the tree endless.
///
/// Node pictures: a leaf 0 (1 when selected); a node with children the depth at which they were read (2 for a
/// top-level node, at most 5). With `OnDemand` a node first gets its record's level (`num_nive`, at most 5), and 8
/// with "(Inactiva)" after its text unless `per_movi` is "S" and `est_acti` "N"; those pictures stay only on nodes
/// whose own level was not read.
class TAVRIN_API TKSDBTree : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(tavrin::TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(int Inicio READ Inicio WRITE SetInicio)
    Q_PROPERTY(QString CampoLlave READ CampoLlave WRITE SetCampoLlave)
    Q_PROPERTY(QString CampoBusqueda READ CampoBusqueda WRITE SetCampoBusqueda)
    Q_PROPERTY(QString CampoDespliegue READ CampoDespliegue WRITE SetCampoDespliegue)
    Q_PROPERTY(QString CampoImagen READ CampoImagen WRITE SetCampoImagen)
    Q_PROPERTY(bool OnDemand READ OnDemand WRITE SetOnDemand)

public:
    /// Item data: the node's key, and the numbers of its picture and of its picture when selected.
    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr int ImageRole = Qt::UserRole + 2;
    static constexpr int SelectedImageRole = Qt::UserRole + 3;

    explicit TKSDBTree(QWidget *parent = nullptr);
    ~TKSDBTree() override;

    [[nodiscard]] TDataSource *DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource *source);
    [[nodiscard]] int Inicio() const { return inicio_; }
    /// Rebuilds when it changes and the dataset is open.
    void SetInicio(int inicio);
    [[nodiscard]] const QString &CampoLlave() const { return campoLlave_; }
    void SetCampoLlave(const QString &name) { campoLlave_ = name; }
    [[nodiscard]] const QString &CampoBusqueda() const { return campoBusqueda_; }
    void SetCampoBusqueda(const QString &name) { campoBusqueda_ = name; }
    [[nodiscard]] const QString &CampoDespliegue() const { return campoDespliegue_; }
    void SetCampoDespliegue(const QString &name) { campoDespliegue_ = name; }
    /// Kept for the stored forms; nothing reads it.
    [[nodiscard]] const QString &CampoImagen() const { return campoImagen_; }
    void SetCampoImagen(const QString &name) { campoImagen_ = name; }
    [[nodiscard]] bool OnDemand() const { return onDemand_; }
    void SetOnDemand(bool onDemand) { onDemand_ = onDemand; }

    /// Rebuilds the whole tree.
    void Construir();
    /// Adds a node under the selected node when its key is `parentKey` (with nothing selected, when `key` is),
    /// otherwise under the first node of that key, or else under the selected node.
    void InsertarNodo(qint32 key, qint32 parentKey, const QString &text);

    /// The filter text of the dataset, saved when a build starts and put back after it; the filter ends switched off.
    QString gStFiltro;
    /// The key text of every node made, with its node, in the order they were made.
    [[nodiscard]] const QStringList &Levels() const { return levelKeys_; }
    /// The first node of that key; null when there is none.
    [[nodiscard]] QTreeWidgetItem *NodeOf(qint32 key) const { return firstByKey_.value(key); }
    [[nodiscard]] static qint32 KeyOf(const QTreeWidgetItem &node) { return node.data(0, KeyRole).toInt(); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    struct Level;

    void ReadLevels(qint32 parentKey, QTreeWidgetItem *parent, std::vector<qint32> path);
    QTreeWidgetItem *MakeNode(QTreeWidgetItem *parent, qint32 key, const QString &text);
    void SetImages(QTreeWidgetItem &node, int image, int selected);
    void SelectCurrent();
    void ChooseNode();
    void Expanding(QTreeWidgetItem *node);
    void RecordChanged(TField *field);
    [[nodiscard]] QIcon Image(int index, int selected) const;

    TDataLink link_;
    int inicio_ = 0;
    QString campoLlave_;
    QString campoBusqueda_;
    QString campoDespliegue_;
    QString campoImagen_;
    bool onDemand_ = false;
    bool construyendo_ = false;
    bool clicking_ = false;
    QStringList levelKeys_;
    QList<QTreeWidgetItem *> levelNodes_;
    QHash<qint32, QTreeWidgetItem *> firstByKey_;
    std::vector<QPixmap> images_;
};

} // namespace tavrin
