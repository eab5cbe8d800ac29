## cpdag and pdag_to_dag against brute force over every DAG of up to five nodes: the DAGs that
## share a skeleton and v-structures form a class, and the directed edges of its CPDAG are
## exactly those that all of them share.

%!function bits = decode_all (codes, n)
%!  ## Row k is DAG k's matrix column by column: bit (a-1)*n + (b-1) of its code is a -> b.
%!  perm = reshape (reshape (1:n * n, n, n)', 1, []);
%!  bits = mod (floor (codes(:) ./ 2 .^ (0:n * n - 1)), 2) == 1;
%!  bits = bits(:, perm);
%!endfunction

%!function key = class_key (G, S)
%!  ## The skeleton S (by default G's) and the v-structures a -> c <- b of G (a < b not
%!  ## adjacent in S), as one text.
%!  n = rows (G);
%!  if (nargin < 2)
%!    S = G | G';
%!  endif
%!  v = false (n, n, n);
%!  for c = 1:n
%!    v(:, :, c) = G(:, c) & G(:, c)' & ! S & triu (true (n), 1);
%!  endfor
%!  key = char ([S(:); v(:)]' + "0");
%!endfunction

%!function keys = all_class_keys (bits, n)
%!  ## class_key of every DAG at once: bits(k, :) is DAG k's matrix, column by column.
%!  m = rows (bits);
%!  at = @(a, b) (b - 1) * n + a;
%!  S = false (m, n * n);
%!  for a = 1:n
%!    for b = 1:n
%!      S(:, at (a, b)) = bits(:, at (a, b)) | bits(:, at (b, a));
%!    endfor
%!  endfor
%!  v = false (m, n, n, n);
%!  for c = 1:n
%!    for b = 2:n
%!      for a = 1:b - 1
%!        v(:, a, b, c) = bits(:, at (a, c)) & bits(:, at (b, c)) & ! S(:, at (a, b));
%!      endfor
%!    endfor
%!  endfor
%!  keys = cellstr (char ([S, reshape(v, m, [])] + "0"));
%!endfunction

%!function check_all_classes (n, everyMember)
%!  bits = decode_all (all_dags (n), n);
%!  keys = all_class_keys (bits, n);
%!  [~, ~, cls] = unique (keys);
%!  ## The members of each class, grouped at once (one scan per class is quadratic).
%!  [cls, order] = sort (cls);
%!  m = numel (cls);
%!  ends = [find(diff (cls)); m];
%!  starts = [1; ends(1:end-1) + 1];
%!  extensions = false (numel (ends), n * n);
%!  for c = 1:numel (ends)
%!    members = order(starts(c):ends(c))';
%!    shared = reshape (all (bits(members, :), 1), n, n);
%!    first = reshape (bits(members(1), :), n, n);
%!    C = cpdag (first);
%!    ## Plain tests in this loop of thousands: assert's overhead would be most of the time.
%!    if (! isequal (C | C', first | first') || ! isequal (C & ! C', shared))
%!      error ("class %d of n = %d: wrong skeleton or directed edges", c, n);
%!    endif
%!    if (! everyMember)
%!      members = members(1);
%!    endif
%!    for k = members(2:end)
%!      if (! isequal (cpdag (reshape (bits(k, :), n, n)), C))
%!        error ("class %d of n = %d: member %d has another CPDAG", c, n, k);
%!      endif
%!    endfor
%!    extensions(c, :) = reshape (pdag_to_dag (C), 1, []);
%!  endfor
%!  ## An extension of each CPDAG is a member of its class.
%!  bad = find (! strcmp (all_class_keys (extensions, n), keys(order(starts))), 1);
%!  if (! isempty (bad))
%!    error ("class %d of n = %d: the extension is not a member", bad, n);
%!  endif
%!endfunction

%!test
%! for n = 1:4
%!   check_all_classes (n, true);
%! endfor

%!test
%! ## Each of the 8782 classes of five nodes, from one member's CPDAG. The sanitizer build runs
%! ## Octave's interpreter about fifty times slower and checks the plug-ins' memory, which this
%! ## pure-Octave enumeration does not reach: the four-node classes above serve it.
%! if (isempty (getenv ("DAGK_SANITIZE")))
%!   check_all_classes (5, false);
%! endif

%!test
%! ## Every partially directed graph on four nodes: pdag_to_dag gives a consistent extension
%! ## exactly when one exists among all DAGs (same skeleton, its directed edges kept, no other
%! ## v-structure), and refuses otherwise.
%! n = 4;
%! bits = decode_all (all_dags (n), n);
%! dagKeys = all_class_keys (bits, n);
%! [lo, hi] = find (triu (true (n), 1));
%! for pattern = 0:4^numel (lo) - 1
%!   kinds = mod (floor (pattern ./ 4 .^ (0:numel (lo) - 1)), 4);
%!   C = false (n);
%!   for e = 1:numel (lo)
%!     C(lo(e), hi(e)) = any (kinds(e) == [1 3]);
%!     C(hi(e), lo(e)) = any (kinds(e) == [2 3]);
%!   endfor
%!   D = C & ! C';
%!   want = class_key (D, C | C');
%!   exists = false;
%!   for k = find (strcmp (dagKeys, want))'
%!     if (all (bits(k, D(:))))
%!       exists = true;
%!       break;
%!     endif
%!   endfor
%!   try
%!     e = pdag_to_dag (C);
%!     ok = true;
%!   catch err
%!     assert (err.identifier, "dagkernels:pdag_to_dag:no_extension");
%!     ok = false;
%!   end_try_catch
%!   assert (ok == exists, sprintf ("pattern %d", pattern));
%!   if (ok)
%!     assert (strcmp (class_key (e), want) && all (e(D)), sprintf ("pattern %d", pattern));
%!   endif
%! endfor

%!test
%! ## Permuting the nodes permutes the class.
%! rand ("seed", 7);
%! for trial = 1:20
%!   n = 9;
%!   G = triu (rand (n) < 0.35, 1);
%!   p = randperm (n);
%!   G = G(p, p);
%!   q = randperm (n);
%!   assert (cpdag (G(q, q)), cpdag (G)(q, q));
%! endfor

%!test
%! ## Refusals carry their identifiers.
%! cases = {@() cpdag ([0 1; 1 0]), "dagkernels:cpdag:cycle";
%!          @() cpdag (ones (2, 3)), "dagkernels:cpdag:not_square";
%!          @() cpdag ([NaN 0; 0 0]), "dagkernels:cpdag:nan";
%!          @() cpdag (eye (2)), "dagkernels:cpdag:loop";
%!          @() pdag_to_dag ([0 1 0; 0 0 1; 1 0 0]), "dagkernels:pdag_to_dag:no_extension";
%!          @() pdag_to_dag ("ab"), "dagkernels:pdag_to_dag:not_square";
%!          @() pdag_to_dag (eye (3)), "dagkernels:pdag_to_dag:loop"};
%! for k = 1:rows (cases)
%!   try
%!     cases{k, 1} ();
%!     error ("case %d was not refused", k);
%!   catch err
%!     assert (err.identifier, cases{k, 2});
%!   end_try_catch
%! endfor
%!error <Invalid call> cpdag ()
%!error <Invalid call> pdag_to_dag ()
