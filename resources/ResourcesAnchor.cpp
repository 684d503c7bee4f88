// The resource bundle is attached to this library by qt_add_resources; Qt registers it itself.
namespace canterel::resources {
int anchor() { return 0; }
} // namespace canterel::resources
