## -*- texinfo -*-
## @deftypefn {} {@var{A} =} textToGraph (@var{text}, @var{nNodes})
## Unpack a packed graph text into the adjacency matrix of @var{nNodes} nodes.
##
## @var{text} is a character array as graphToText writes it; numbers are not taken for
## characters (convert them with @code{char} first).  @var{nNodes} is the number of nodes n,
## truncated toward zero (3.9 gives 3).  The first ceil((n^2 - n)/8) characters are read, each
## from its most significant bit down, into the off-diagonal entries in the order graphToText
## writes them; further characters are ignored, and for n of 0 or 1 none is read.  Only the low
## eight bits of (code - 1) of a character count: on Octave's 8-bit characters char(0), which
## graphToText stores for the code 256, unpacks as eight 1 bits (0 - 1 has all ones in its low
## eight bits).
##
## The result @var{A} is an n x n double matrix of 0s and 1s with a zero diagonal.
##
## Messages: "textToGraph(string, nNodes)" with fewer than two inputs; a @var{text} that is not a
## character array or holds fewer characters than n nodes need, an empty or non-numeric
## @var{nNodes}, and an @var{nNodes} below 0 or whose square exceeds 2^31 - 1 (NaN included) are
## refused.
##
## @example
## textToGraph ("A", 2)                        # [0 1; 0 0]
## textToGraph (graphToText (ones (3)), 3)     # ones (3) - eye (3)
## @end example
## @seealso{graphToText, graphFingerprint}
## @end deftypefn
