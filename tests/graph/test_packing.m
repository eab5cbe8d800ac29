## graphToText and textToGraph: literal codes, round trips against the Octave packing, the 8-bit
## character of the code 256, classes read by value and the refusals.

%!test
%! ## Codes of the text: the packed byte plus one; on 8-bit characters 256 is stored as 0.
%! cases = {
%!   [0 0; 0 0],  1;
%!   [0 1; 0 0],  65;
%!   [0 0; 1 0],  129;
%!   [0 1; 1 0],  193;
%!   [1 1; 1 1],  193;                   # the diagonal is ignored
%!   [0 1.5; 0.7 0], 65;                 # truncated: 0.7 is 0, 1.5 is 1
%!   [0 2; 0 0],  129;                   # 2 sets the bit of the entry before it
%!   [0 0; 2 0],  1;                     # ... or nothing as the first entry of its byte
%!   [0 -1; 0 0], 193;                   # -1 sets every bit above its own too
%!   [0 NaN; Inf 0], 1;                  # NaN and Inf truncate to INT32_MIN: no bit in a byte
%!   [0 1 0; 0 0 0; 0 0 0], 33;
%!   ones(4),     [0 241];
%!   zeros(0),    zeros(1, 0);
%!   5,           zeros(1, 0);
%! };
%! for c = 1:rows (cases)
%!   s = graphToText (cases{c, 1});
%!   assert (ischar (s) && rows (s) == 1);
%!   assert (double (s), cases{c, 2});
%! endfor
%! assert (size (graphToText (zeros (0))), [1 0]);
%! assert (size (graphToText (1)), [1 0]);

%!test
%! ## n = 8 and n = 9: no partial byte; the text against the Octave packing.
%! rand ("seed", 8);
%! for n = [8 9]
%!   A = double (rand (n) < 0.5);
%!   want = mod (ref_packed_bytes (A, "left") + 1, 256);
%!   assert (double (graphToText (A)), want);
%!   assert (numel (graphToText (A)), (n^2 - n) / 8);
%! endfor

%!test
%! ## Round trips for random graphs of 0 to 20 nodes, and the text against the Octave packing.
%! rand ("seed", 42);
%! for n = 0:20
%!   for trial = 1:4
%!     A = double (rand (n) < rand ());
%!     s = graphToText (A);
%!     assert (double (s), mod (ref_packed_bytes (A, "left") + 1, 256));
%!     assert (textToGraph (s, n), A .* ! eye (n));
%!     assert (graphToText (textToGraph (s, n)), s);
%!   endfor
%! endfor

%!test
%! ## textToGraph: nNodes truncated, extra characters ignored, no character read for n <= 1.
%! assert (textToGraph ("A", 2), [0 1; 0 0]);
%! assert (textToGraph ("!", 3.9), [0 1 0; 0 0 0; 0 0 0]);
%! assert (textToGraph ("AAAA", 2), [0 1; 0 0]);
%! assert (textToGraph ("", 1), 0);
%! assert (textToGraph ("", 0), zeros (0));
%! assert (textToGraph ("", int8 (1)), 0);
%! ## The code 0 (never written: it stands for 256) unpacks as eight 1 bits.
%! assert (textToGraph (char ([0 1]), 4), [0 1 1 0; 1 0 1 0; 1 1 0 0; 1 1 0 0]);
%! assert (textToGraph (char (0), 2), [0 1; 1 0]);

%!test
%! ## Other numeric classes and logical matrices are read by value.
%! A = [0 1 1; 0 0 1; 1 0 0];
%! s = graphToText (A);
%! assert (graphToText (logical (A)), s);
%! assert (graphToText (int8 (A)), s);
%! assert (graphToText (single (A)), s);
%! assert (graphToText (uint64 (A)), s);
%! assert (graphToText (A + 0i), s);

%!test
%! assert_refused (@() graphToText (zeros (2, 3)), "graphToText: Input matrix must be square");
%! assert_refused (@() graphToText (), "graphToText: usage: text = graphToText(adjacencyMatrix)");
%! assert_refused (@() graphToText ({1}),
%!                 "graphToText: the adjacency matrix must be a numeric array, not of class cell");
%! assert_refused (@() graphToText ("ab"),
%!                 "graphToText: the adjacency matrix must be a numeric array, not of class char");
%! assert_refused (@() graphToText (sparse ([0 1; 0 0])),
%!                 "graphToText: the adjacency matrix must be a full (not sparse) numeric array");
%! assert_refused (@() textToGraph ("A"), "textToGraph: textToGraph(string, nNodes)");
%! assert_refused (@() textToGraph (), "textToGraph: textToGraph(string, nNodes)");
%! assert_refused (@() textToGraph ("A", 4),
%!                 "textToGraph: string holds 1 characters; a graph of 4 nodes needs 2");
%! assert_refused (@() textToGraph ("", 2),
%!                 "textToGraph: string holds 0 characters; a graph of 2 nodes needs 1");
%! assert_refused (@() textToGraph ("A", -1),
%!                 "textToGraph: nNodes -1 must be a node count from 0 to 46340 (n^2 below 2^31)");
%! assert_refused (@() textToGraph ("A", 46341),
%!                 "textToGraph: nNodes 46341 must be a node count from 0 to 46340 (n^2 below 2^31)");
%! assert_refused (@() textToGraph ("A", NaN),
%!                 "textToGraph: nNodes NaN must be a node count from 0 to 46340 (n^2 below 2^31)");
%! assert_refused (@() textToGraph ([65 65], 2),
%!                 "textToGraph: string must be a character array (a packed graph text), not of class double");
%! assert_refused (@() textToGraph ("A", []), "textToGraph: nNodes must not be empty");
%! assert_refused (@() textToGraph ("A", "2"),
%!                 "textToGraph: nNodes must be a numeric array, not of class char");
