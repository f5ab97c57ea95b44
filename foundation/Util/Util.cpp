namespace Qy {}
