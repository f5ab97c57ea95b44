// Asio and Beast are built in their separate-compilation mode: their non-template code is compiled
// here, once, instead of in every unit that includes them (the heaviest units of the build).
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
