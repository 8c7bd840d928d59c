#ifndef NEED_FLAGGED
#error flagged.h needs NEED_FLAGGED
#endif
