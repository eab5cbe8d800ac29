## Count-tree pools over their whole life: thousands of rebuilds of each of the five pools, and
## unloading growCountTree again and again, leave the host's resident memory bounded; handles
## of emptied pools are refused, never followed; trees read correctly after all of it.

%!function kb = resident_kb ()
%!  f = fopen ("/proc/self/status");
%!  t = fread (f, Inf, "char=>char")';
%!  fclose (f);
%!  kb = str2double (regexp (t, 'VmRSS:\s*(\d+)', "tokens"){1}{1});
%!endfunction

## Under AddressSanitizer freed memory waits in a quarantine (256 MB by default) before reuse,
## which shows as resident memory that a sound build would have reused.
%!function kb = slack_kb ()
%!  kb = 16 * 1024 + 256 * 1024 * ! isempty (getenv ("DAGK_SANITIZE"));
%!endfunction

## Builds into every pool in turn, then unloads growCountTree (which empties all pools), cycles
## times over.
%!function build_and_unload (d, ar, cycles)
%!  for cycle = 1:cycles
%!    for p = 0:4
%!      growCountTree (d, ar, p);
%!    endfor
%!    clear growCountTree
%!  endfor
%!endfunction

%!function [d, ar] = tree_data (seed)
%!  rand ("twister", seed);
%!  ar = 3 * ones (1, 8);
%!  d = randi (3, 300, 8);
%!endfunction

## Each build of this tree takes a few hundred kB of pool blocks: a pool that kept its old
## blocks on a rebuild would grow by gigabytes over 10000 builds.
%!test
%! [d, ar] = tree_data (1);
%! for i = 1:500
%!   growCountTree (d, ar, mod (i, 5));
%! endfor
%! before = resident_kb ();
%! for i = 1:10000
%!   growCountTree (d, ar, mod (i, 5));
%! endfor
%! grown = resident_kb () - before;
%! assert (grown < slack_kb (), sprintf ("resident memory grew by %d kB over 10000 rebuilds", grown));

## Unloading growCountTree runs its exit hook, which must free all five pools: 300 unloads with
## five trees each would otherwise keep about half a gigabyte.
%!test
%! [d, ar] = tree_data (2);
%! build_and_unload (d, ar, 20);
%! before = resident_kb ();
%! build_and_unload (d, ar, 300);
%! grown = resident_kb () - before;
%! assert (grown < 2 * slack_kb (), sprintf ("resident memory grew by %d kB over 300 unloads", grown));

## Handles of trees that are gone are refused by both readers; a reader unloaded and loaded
## again still reads the live trees; tables stay right after many rebuilds and unloads.
%!test
%! [d, ar] = tree_data (3);
%! expected = accumarray (d(:, [2 5]), 1, [3 3]);
%! for cycle = 1:50
%!   h = zeros (1, 5, "uint32");
%!   for p = 0:4
%!     h(p + 1) = growCountTree (d, ar, p);
%!   endfor
%!   stale = growCountTree (d, ar, 2);
%!   old = h(3);
%!   h(3) = stale;
%!   fail ("queryCountTree (old, [2 5], [3 3])", "stale");
%!   fail ("printCountTree (old)", "stale");
%!   clear queryCountTree printCountTree
%!   for p = 0:4
%!     assert (queryCountTree (h(p + 1), [2 5], [3 3]), expected);
%!   endfor
%!   clear growCountTree
%!   for p = 0:4
%!     fail ("queryCountTree (h(p + 1), [2 5], [3 3])", "stale");
%!     fail ("printCountTree (h(p + 1))", "stale");
%!   endfor
%! endfor
