## -*- texinfo -*-
## @deftypefn  {} {[@var{dag}, @var{threshold}] =} averaged_network (@var{strength}, @var{direction})
## @deftypefnx {} {[@var{dag}, @var{threshold}] =} averaged_network (@var{strength}, @var{direction}, "threshold", @var{t})
## One DAG from bootstrap edge strengths: the edges found often enough, each in the direction
## found most often.
##
## @var{strength} and @var{direction} are n x n, as @code{boot_strength} returns them:
## @var{strength}(i, j) (symmetric, in [0, 1]) the fraction of graphs with an edge between i
## and j, @var{direction}(i, j) (in [0, 1]) the fraction of those with i -> j.  A pair of
## strength at least @var{t} (and above 0) becomes an edge, in its majority direction: i -> j
## when @code{direction(i, j) > direction(j, i)}; on a tie the lower-numbered node is the parent.
##
## The edges may form cycles.  They are taken from the strongest down (the larger strength
## first, then the larger majority fraction, then the lower-numbered parent and child), and an
## edge that would close a cycle with the edges already taken is dropped: each edge dropped is
## the weakest of a cycle, and the result is acyclic.  @var{dag} is n x n logical.
##
## By default @var{t} is estimated from the strengths by the L1 method of Scutari and Nagarajan
## (2013).  If the learning found every edge of a true network and no other, every strength
## would be 0 or 1: their empirical distribution function F would be the step function that
## is p on [0, 1) (p the fraction of pairs without an edge) and 1 from 1 on.  The estimate takes
## the p whose step function lies nearest to the observed F in L1 distance, the integral of
## |F(x) - p| over [0, 1] (the smallest such p when several are nearest), and then F's quantile
## at p: the pairs whose strength lies above it are the edges.  @var{threshold} is the
## smallest strength above that quantile (1 when none is), so that "at least @var{threshold}"
## picks the same edges; with a @var{t} given, @var{threshold} is @var{t}.  Because F rises
## with x, the nearest level is the one F takes around x = 1/2: the estimate keeps the pairs
## found in about half the replicates or more.
##
## Errors: @var{strength} and @var{direction} not real n x n matrices of one size, values
## outside [0, 1] or NaN, a @var{strength} that is not symmetric, @var{t} outside [0, 1].
##
## @example
## [strength, direction] = boot_strength (data, "replicates", 100);
## [dag, t] = averaged_network (strength, direction);
## dag90 = averaged_network (strength, direction, "threshold", 0.9);
## @end example
## @seealso{boot_strength, learn_dag, plot_dag}
## @end deftypefn
function [dag, threshold] = averaged_network (strength, direction, varargin)
  if (nargin < 2)
    print_usage ();
  endif
  caller = "averaged_network";
  opts = dagk.parse_options (caller, struct ("threshold", []), varargin, 3);
  check_matrix (caller, "strength", strength);
  check_matrix (caller, "direction", direction);
  if (! isequal (size (strength), size (direction)))
    dagk.fail (caller, "size", "strength is %s and direction %s; they must have one size",
               size_text (strength), size_text (direction));
  endif
  strength = double (full (strength));
  direction = double (full (direction));
  n = rows (strength);
  ## Strengths counted from graphs are symmetric exactly; this allows rounding in ones summed
  ## from elsewhere.
  kSymmetry = 1e-12;
  [i, j] = find (abs (strength - strength') > kSymmetry, 1);
  if (! isempty (i))
    dagk.fail (caller, "asymmetric",
               "strength(%d,%d) is %s but strength(%d,%d) is %s; strength must be symmetric",
               i, j, dagk.value_text (strength(i, j)), j, i, dagk.value_text (strength(j, i)));
  endif

  if (isempty (opts.threshold))
    threshold = l1_threshold (strength(triu (true (n), 1)));
  else
    threshold = dagk.check_option (caller, "threshold", opts.threshold);
  endif

  [a, b] = find (triu (strength >= threshold & strength > 0, 1));
  forward = direction(sub2ind ([n, n], a, b)) >= direction(sub2ind ([n, n], b, a));
  from = ifelse (forward, a, b);
  to = ifelse (forward, b, a);
  sure = direction(sub2ind ([n, n], from, to));
  [~, order] = sortrows ([-strength(sub2ind ([n, n], a, b)), -sure, from, to]);
  dag = false (n);
  ## below(y, x): x reaches y, kept closed as edges come (Italiano, 1986): an edge u -> v adds
  ## what v reaches (and v) to every node that reaches u (and u) and does not reach v yet; one
  ## that reaches v reaches all of it already. A pair becomes reachable once, so all the edges
  ## together cost at most n columns of n per node, and an edge that would close a cycle costs
  ## one look. Columns, so that each update is a block of whole columns.
  below = false (n);
  for e = order'
    u = from(e);
    v = to(e);
    if (below(u, v))
      continue;
    endif
    dag(u, v) = true;
    gains = below(u, :);
    gains(u) = true;
    gains &= ! below(v, :);
    add = below(:, v);
    add(v) = true;
    below(:, gains) |= add;
  endfor
endfunction

## The strength threshold of the L1 method from the strengths s of the node pairs: F is a step
## function, constant on the intervals between the distinct strengths, so the L1 distance to the
## level p is a weighted sum of |F - p| over those intervals, least at their weighted median.
function t = l1_threshold (s)
  u = unique ([0; s(s < 1); 1]);
  ## F rises with x, one step at each strength, so the weighted median is the level of the
  ## first interval that brings the running width to one half; F's quantile at that level is the
  ## interval's left end, and the first strength above it the interval's right end. The levels
  ## themselves are not needed. The running width from 0 is the interval's right end itself,
  ## compared exactly (a sum of the widths would round a strength of exactly 1/2 either way).
  t = u(find (u(2:end) >= 0.5, 1) + 1);
endfunction

function r = ifelse (c, a, b)
  r = b;
  r(c) = a(c);
endfunction

function check_matrix (caller, what, m)
  if (! ((isnumeric (m) || islogical (m)) && isreal (m) && ndims (m) == 2 && rows (m) == columns (m)))
    dagk.fail (caller, "not_square", "%s must be a real square matrix, not %s", what,
               size_text (m));
  endif
  bad = ! (m >= 0 & m <= 1);
  if (any (bad(:)))
    [i, j] = find (bad, 1);
    dagk.fail (caller, "range", "%s(%d,%d) is %s; its values must lie in [0, 1]", what, i, j,
               dagk.value_text (m(i, j)));
  endif
endfunction

function t = size_text (m)
  t = sprintf ("%d x %d", rows (m), columns (m));
  if (ndims (m) > 2)
    t = strjoin (arrayfun (@num2str, size (m), "UniformOutput", false), " x ");
  endif
endfunction

%!test
%! s = [0 .9 .3; .9 0 .6; .3 .6 0];
%! d = [0 1 .5; 0 0 .2; .5 .8 0];
%! [g, t] = averaged_network (s, d, "threshold", 0.6);
%! assert (g, logical ([0 1 0; 0 0 0; 0 1 0]));
%! assert (t, 0.6);
%! ## A tie in direction goes to the lower-numbered parent.
%! assert (averaged_network (s, d, "threshold", 0.3), logical ([0 1 1; 0 0 0; 0 1 0]));
%!test
%! ## The cycle 1 -> 2 -> 3 -> 1 loses its weakest edge, 3 -> 1.
%! s = [0 .9 .7; .9 0 .8; .7 .8 0];
%! d = [0 1 0; 0 0 1; 1 0 0];
%! assert (averaged_network (s, d, "threshold", 0.5), logical ([0 1 0; 0 0 1; 0 0 0]));
%!test
%! ## The estimated threshold: strengths 0 and 1 alone give 1; spread ones the first at or
%! ## above one half.
%! s = zeros (4);
%! s(1, 2) = s(2, 1) = 1;
%! [g, t] = averaged_network (s, s);
%! assert (t, 1);
%! assert (g, logical (s .* triu (ones (4), 1)));
%! s(3, 4) = s(4, 3) = 0.55;
%! s(1, 3) = s(3, 1) = 0.3;
%! [~, t] = averaged_network (s, double (s > 0) .* triu (ones (4), 1));
%! assert (t, 0.55);
%! [g, t] = averaged_network (zeros (3), zeros (3));
%! assert ([t, nnz(g)], [1, 0]);
%! ## A strength of exactly one half is the median: strengths 1, 2, 5, 11, 12, 12 of 24 bring
%! ## F's widths to one half exactly at 12/24, and the two pairs found 12 times are kept.
%! s = zeros (4);
%! s(triu (true (4), 1)) = [1 2 5 11 12 12] / 24;
%! [g, t] = averaged_network (s + s', triu (ones (4), 1));
%! assert (t, 0.5);
%! assert (find (g)', find (s >= 0.5)');
%!error <averaged_network: strength is 2 x 2 and direction 3 x 3; they must have one size> averaged_network (zeros (2), zeros (3))
%!error <averaged_network: strength must be a real square matrix, not 2 x 3> averaged_network (zeros (2, 3), zeros (2, 3))
%!error <averaged_network: direction\(1,2\) is NaN> averaged_network (zeros (2), [0 NaN; 0 0])
%!error <averaged_network: strength\(2,1\) is 1.5> averaged_network ([0 1.5; 1.5 0], zeros (2))
%!error <averaged_network: strength\(2,1\) is 0.5 but strength\(1,2\) is 0.4> averaged_network ([0 .4; .5 0], zeros (2))
%!error <averaged_network: threshold must be a number from 0 to 1, not 2> averaged_network (zeros (2), zeros (2), "threshold", 2)
%!error <averaged_network: option "cutoff" does not exist> averaged_network (zeros (2), zeros (2), "cutoff", 2)

%!demo
%! ## Strengths of three node pairs over 20 replicates: 1 - 2 found in all of them, mostly as
%! ## 1 -> 2; 2 - 3 in 15; 1 - 3 in 4. The default threshold keeps the first two.
%! strength = [0 1 0.2; 1 0 0.75; 0.2 0.75 0];
%! direction = [0 0.9 0.5; 0.1 0 0.6; 0.5 0.4 0];
%! [dag, threshold] = averaged_network (strength, direction)
%! dag90 = averaged_network (strength, direction, "threshold", 0.9)
