## -*- texinfo -*-
## @deftypefn {} {@var{text} =} graphToText (@var{A})
## Pack the adjacency matrix of a directed graph into a short text.
##
## @var{A} is an n x n adjacency matrix, entry (i, j) 1 for an edge from node i to node j; any real
## numeric or logical class is read by value.  Only its n^2 - n off-diagonal entries are stored,
## column by column (down column 1 from row 2, then down column 2 skipping row 2, and so on), one
## bit each, eight to a character, the first entry of each character in its most significant bit.
## A partial last character holds its entries in its top bits.  Each entry is truncated toward zero
## and OR-ed into the bits being gathered, so 0.7 counts as 0 and 1.5 as 1, and an entry of 2 sets
## the bit of the entry before it in the same character.
##
## The result @var{text} is a 1 x ceil((n^2 - n)/8) character row; each character holds its
## packed byte plus one, a code from 1 to 256.  Octave's characters are 8 bits wide, so the code
## 256 (byte 255, eight edges) is stored as char(0); textToGraph reads it back as byte 255, since
## only the low eight bits of code - 1 count there.  Equal graphs give equal texts, and
## @code{textToGraph (graphToText (A), n)} returns @var{A} with a zero diagonal.
##
## Messages: "Input matrix must be square" when the row count differs from the column count; a
## missing argument, a class that is not numeric or logical, a sparse matrix and an n whose n^2
## exceeds 2^31 - 1 are refused.
##
## @example
## double (graphToText ([0 1; 0 0]))   # 65, the text "A"
## double (graphToText (ones (4)))     # [0 241]: the code 256 is stored as 0
## @end example
## @seealso{textToGraph, graphFingerprint}
## @end deftypefn
