## -*- texinfo -*-
## @deftypefn {} {@var{h} =} graphFingerprint (@var{A})
## @deftypefnx {} {[@var{h}, @var{bytes}] =} graphFingerprint (@var{A})
## Hash the adjacency matrix of a directed graph to one 32-bit number.
##
## @var{A} is an n x n adjacency matrix of any real numeric or logical class, read by value.  Its
## off-diagonal entries are packed in the order and with the truncation and OR rule of
## graphToText, eight to a byte, first entry in the most significant bit; unlike the text, a
## partial last byte keeps its entries in its low bits and nothing is added to any byte.  So every
## byte but the last is the text's code less one, and the last one too when n leaves 0 or 1 when
## divided by 8.
##
## @var{h} is a 1x1 uint32, the one-at-a-time hash of the bytes (per byte h += y, h += h << 10,
## h ^= h >> 6; at the end h += h << 3, h ^= h >> 11, h += h << 15, modulo 2^32).  @var{bytes},
## made only when asked for, is the 1 x ceil((n^2 - n)/8) uint8 row of packed bytes, which
## identifies the graph exactly for a given n.  A graph without edges hashes to 0, as do graphs of
## 0 or 1 nodes (no bytes).
##
## Messages: "Input matrix must be square" when the row count differs from the column count; a
## missing argument, a class that is not numeric or logical, a sparse matrix and an n whose n^2
## exceeds 2^31 - 1 are refused.
##
## @example
## [h, b] = graphFingerprint ([0 1; 0 0])   # b = 1
## [h, b] = graphFingerprint (ones (4))     # b = [255 15]
## @end example
## @seealso{graphToText, textToGraph}
## @end deftypefn
