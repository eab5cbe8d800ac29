## sample_bn: the records follow the tables, the seed makes them, the caller's stream is left as
## it was, and bad arguments are refused.
%!shared sachs
%! sachs = read_bif (fullfile (getenv ("DAGK_SOURCE_DIR"), "bench", "data", "sachs.bif"));

## Every conditional distribution seen often enough matches its table within five standard
## errors.
%!test
%! N = 60000;
%! data = sample_bn (sachs, N, 4);
%! arity = cellfun ("numel", sachs.states);
%! assert (size (data), [N 11]);
%! assert (all (data >= 1 & data <= arity)(:));
%! for i = 1:11
%!   pa = find (sachs.dag(:, i))';
%!   config = ones (N, 1);
%!   if (! isempty (pa))
%!     config = sub2ind ([arity(pa), 1], num2cell (data(:, pa), 1){:});
%!   endif
%!   counts = accumarray ([data(:, i), config], 1, [arity(i), prod(arity(pa))]);
%!   t = reshape (sachs.cpt{i}, arity(i), []);
%!   seen = sum (counts, 1);
%!   for c = find (seen >= 1000)
%!     se = sqrt (t(:, c) .* (1 - t(:, c)) / seen(c));
%!     assert (abs (counts(:, c) / seen(c) - t(:, c)) <= 5 * se + 1e-12);
%!   endfor
%! endfor

## Nodes numbered against the topological order, states of probability zero (also the last),
## and one record more than the table has columns.
%!test
%! net.names = {"child", "parent", "other"};
%! net.states = {{"a", "b", "c"}, {"x", "y"}, {"p", "q", "r"}};
%! net.dag = logical ([0 0 0; 1 0 0; 0 0 0]);
%! net.cpt = {[0 1; 1 0; 0 0], [0.3; 0.7], [0; 0.5; 0.5]};
%! data = sample_bn (net, 5000, 2);
%! assert (data(data(:, 2) == 1, 1) == 2);
%! assert (data(data(:, 2) == 2, 1) == 1);
%! assert (mean (data(:, 2) == 1), 0.3, 0.03);
%! assert (any (data(:, 3) == 2) && any (data(:, 3) == 3) && ! any (data(:, 3) == 1));
%! assert (size (sample_bn (net, 0, 1)), [0 3]);

## The seed makes the records; with a seed the caller's stream is untouched, without one the
## records come from it.
%!test
%! a = sample_bn (sachs, 200, 7);
%! rand ("state", 42);
%! before = rand ("state");
%! b = sample_bn (sachs, 200, 7);
%! assert (rand ("state"), before);
%! assert (b, a);
%! assert (! isequal (sample_bn (sachs, 200, 8), a));
%! rand ("state", 3);
%! c = sample_bn (sachs, 50);
%! rand ("state", 3);
%! assert (sample_bn (sachs, 50), c);
%! assert (! isequal (rand ("state"), before));
%! ## A refused net leaves the state as it was.
%! bad = sachs;
%! bad.cpt{1} = bad.cpt{1} * 0.9;
%! rand ("state", 42);
%! fail ("sample_bn (bad, 10, 1)", "sums to");
%! assert (rand ("state"), before);

%!error <NRECORDS must be a whole number> sample_bn (sachs, -1, 1)
%!error <NRECORDS must be a whole number> sample_bn (sachs, 2.5, 1)
%!error <NRECORDS must be a whole number> sample_bn (sachs, NaN, 1)
%!error <NRECORDS must be a whole number> sample_bn (sachs, Inf, 1)
%!error <sample_bn: seed must be a finite whole number, not a double of size 1x2> sample_bn (sachs, 10, [1 2])
%!error <sample_bn: seed must be a finite whole number, not NaN> sample_bn (sachs, 10, NaN)
%!error <more than 2\^31 - 1 values> sample_bn (sachs, 1e9, 1)
%!error <NET must be a scalar struct> sample_bn (1, 10, 1)
%!error <Invalid call> sample_bn (sachs)
