## graphFingerprint: literal bytes, the bytes against the Octave packing and the text, the hash
## against an Octave one-at-a-time reference, with and without the second output.

%!test
%! ## The reference itself, on the hash's published values.
%! assert (ref_one_at_a_time ("a"), hex2dec ("ca2e9442"));
%! assert (ref_one_at_a_time ("The quick brown fox jumps over the lazy dog"), hex2dec ("519e91f5"));
%! assert (ref_one_at_a_time (zeros (1, 7)), 0);

%!test
%! cases = {
%!   [0 1; 0 0],  1;
%!   [0 0; 1 0],  2;
%!   [0 1; 1 0],  3;
%!   [1 1; 1 1],  3;                    # the diagonal is ignored
%!   [0 0; 2 0],  4;                    # 2 first in a partial byte sets a padding bit
%!   [0 -1; 0 0], 255;                  # -1 sets every bit of the byte
%!   [0 NaN; Inf 0], 0;
%!   [0 1 0; 0 0 0; 0 0 0], 8;
%!   ones(4),     [255 15];
%! };
%! for c = 1:rows (cases)
%!   [h, b] = graphFingerprint (cases{c, 1});
%!   assert (class (h), "uint32");
%!   assert (class (b), "uint8");
%!   assert (double (b), cases{c, 2});
%!   assert (double (h), ref_one_at_a_time (cases{c, 2}));
%! endfor

%!test
%! ## No bytes for n <= 1; a graph without edges hashes to 0 whatever n.
%! for A = {zeros(0), 0, 1}
%!   [h, b] = graphFingerprint (A{1});
%!   assert (h, uint32 (0));
%!   assert (size (b), [1 0]);
%!   assert (class (b), "uint8");
%! endfor
%! for n = [2 5 9 30]
%!   assert (graphFingerprint (zeros (n)), uint32 (0));
%! endfor

%!test
%! ## n = 8 and 9: every byte is the text's code less one (256, stored as 0, is 255).
%! rand ("seed", 9);
%! for n = [8 9]
%!   A = double (rand (n) < 0.5);
%!   [h, b] = graphFingerprint (A);
%!   assert (double (b), mod (double (graphToText (A)) - 1, 256));
%! endfor

%!test
%! ## Random graphs of 0 to 20 nodes: bytes against the Octave packing, the hash against the
%! ## reference, the same hash whether or not the bytes are asked for.
%! rand ("seed", 1);
%! for n = 0:20
%!   for trial = 1:4
%!     A = double (rand (n) < rand ());
%!     [h, b] = graphFingerprint (A);
%!     assert (double (b), ref_packed_bytes (A, "right"));
%!     assert (double (h), ref_one_at_a_time (b));
%!     assert (graphFingerprint (A), h);
%!     assert (graphFingerprint (logical (A)), h);
%!   endfor
%! endfor

%!test
%! assert_refused (@() graphFingerprint (zeros (2, 3)), "graphFingerprint: Input matrix must be square");
%! assert_refused (@() graphFingerprint (),
%!                 "graphFingerprint: usage: [fingerprint, bytes] = graphFingerprint(adjacencyMatrix)");
%! assert_refused (@() graphFingerprint (struct ("a", 1)),
%!                 "graphFingerprint: the adjacency matrix must be a numeric array, not of class struct");
%! assert_refused (@() graphFingerprint (@sin),
%!                 "graphFingerprint: the adjacency matrix must be a numeric array, not of class function_handle");
