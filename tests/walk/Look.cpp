// What a person sees on the walk's display, for the walk to look at:
//   walk-look capture WINDOW FILE    saves what the window shows as a PNG
//   walk-look read                   prints what the programs show, as a screen reader hears it
//   walk-look close WINDOW           asks the window to close, as the close button of a title bar does
// It runs as a client of that display and of its accessibility bus, beside the programs it looks at.
//
// "read" prints one line an element, indented by its depth under its program:
//   <role>|<name>|<text>|<x>,<y>,<width>,<height>
// with the element's place on the screen, and "|" and line breaks in texts written as "¦" and "⏎".

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr auto Accessible = "org.a11y.atspi.Accessible";

// A grid of many rows would take a call per cell; its first rows are what a person reads anyway.
constexpr int MostChildren = 60;
constexpr int Deepest = 40;

struct Node {
    QString service;
    QString path;
};

class Reader {
public:
    explicit Reader(QDBusConnection bus) : bus_(std::move(bus)) {}

    QVariantList Call(const Node &node, const char *interface, const QString &method,
                      const QVariantList &arguments = {})
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(node.service, node.path, QString::fromLatin1(interface), method);
        call.setArguments(arguments);
        const QDBusMessage reply = bus_.call(call, QDBus::Block, 3000);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QVariantList();
    }

    QVariant Property(const Node &node, const char *interface, const QString &name)
    {
        const QVariantList reply = Call(node, "org.freedesktop.DBus.Properties", QStringLiteral("Get"),
                                        {QString::fromLatin1(interface), name});
        return reply.isEmpty() ? QVariant() : reply.front().value<QDBusVariant>().variant();
    }

    std::vector<Node> Children(const Node &node)
    {
        std::vector<Node> children;
        const QVariantList reply = Call(node, Accessible, QStringLiteral("GetChildren"));
        if (reply.isEmpty())
            return children;
        const auto argument = reply.front().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd() && int(children.size()) < MostChildren) {
            Node child;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> child.service >> path;
            argument.endStructure();
            child.path = path.path();
            children.push_back(child);
        }
        // Also when the list is cut short: the array's reader is freed only when it is ended.
        argument.endArray();
        return children;
    }

    void Print(const Node &node, int depth, QTextStream &out)
    {
        if (depth > Deepest)
            return;
        const QVariantList role = Call(node, Accessible, QStringLiteral("GetRoleName"));
        const QString name = Property(node, Accessible, QStringLiteral("Name")).toString();
        QString text;
        const QVariantList interfaces = Call(node, Accessible, QStringLiteral("GetInterfaces"));
        const QStringList names = interfaces.isEmpty() ? QStringList() : interfaces.front().toStringList();
        if (names.contains(QStringLiteral("org.a11y.atspi.Text"))) {
            const QVariantList reply = Call(node, "org.a11y.atspi.Text", QStringLiteral("GetText"), {0, -1});
            text = reply.isEmpty() ? QString() : reply.front().toString();
        }
        QString extents;
        if (names.contains(QStringLiteral("org.a11y.atspi.Component"))) {
            // Coordinates of the screen.
            const QVariantList reply = Call(node, "org.a11y.atspi.Component", QStringLiteral("GetExtents"), {uint(0)});
            if (!reply.isEmpty()) {
                const auto argument = reply.front().value<QDBusArgument>();
                int x = 0, y = 0, width = 0, height = 0;
                argument.beginStructure();
                argument >> x >> y >> width >> height;
                argument.endStructure();
                extents = QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(width).arg(height);
            }
        }
        const auto clean = [](QString value) {
            return value.replace(u'|', QStringLiteral("¦")).replace(u'\n', QStringLiteral("⏎"));
        };
        out << QString(depth * 2, u' ') << (role.isEmpty() ? QString() : role.front().toString()) << u'|' << clean(name)
            << u'|' << clean(text) << u'|' << extents << u'\n';
        for (const Node &child : Children(node))
            Print(child, depth + 1, out);
    }

private:
    QDBusConnection bus_;
};

int Read()
{
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage address = QDBusConnection::sessionBus().call(ask, QDBus::Block, 5000);
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
        std::fprintf(stderr, "walk-look: no accessibility bus: %s\n", qPrintable(address.errorMessage()));
        return 1;
    }
    const QDBusConnection bus =
        QDBusConnection::connectToBus(address.arguments().front().toString(), QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "walk-look: cannot reach the accessibility bus\n");
        return 1;
    }
    Reader reader(bus);
    QTextStream out(stdout);
    for (const Node &application : reader.Children(
             {QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")}))
        reader.Print(application, 0, out);
    return 0;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

int Close(xcb_window_t window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_generic_error_t *error = xcb_request_check(connection, sent);
    std::free(error);
    return error ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Looking must not add this program to what it reads.
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == u"capture") {
        bool isNumber = false;
        const WId window = arguments[1].toULongLong(&isNumber, 0);
        const QPixmap picture = isNumber ? QGuiApplication::primaryScreen()->grabWindow(window) : QPixmap();
        if (picture.isNull() || !picture.save(arguments[2], "PNG")) {
            std::fprintf(stderr, "walk-look: no picture of window %s\n", qPrintable(arguments[1]));
            return 1;
        }
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == u"read")
        return Read();
    if (arguments.size() == 2 && arguments[0] == u"close") {
        bool isNumber = false;
        const uint window = arguments[1].toUInt(&isNumber, 0);
        return isNumber ? Close(window) : 2;
    }
    std::fprintf(stderr, "walk-look capture WINDOW FILE | walk-look read | walk-look close WINDOW\n");
    return 2;
}
