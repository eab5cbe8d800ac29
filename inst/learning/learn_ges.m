## -*- texinfo -*-
## @deftypefn  {} {@var{C} =} learn_ges (@var{data})
## @deftypefnx {} {[@var{C}, @var{info}] =} learn_ges (@var{data}, @var{name}, @var{value}, @dots{})
## Learns the Markov equivalence class of a Bayesian network from discrete data by greedy
## equivalence search, moving between classes rather than single DAGs.
##
## @var{data} is records x variables, each value a whole number 1..arity of its column.
## @var{C} is the class found as a CPDAG in the encoding of @code{cpdag}: @code{C(i, j) & !
## C(j, i)} is an edge i -> j that every DAG of the class has, @code{C(i, j) & C(j, i)} an edge
## i - j that its DAGs direct both ways.  @code{pdag_to_dag (C)} gives one DAG of it;
## @code{learn_dag (data, "method", "ges")} returns such a DAG directly.
##
## The search starts from the class of the whitelist (the empty graph by default) and runs three
## phases, each taking the best-scoring valid operator while it raises the score:
## @enumerate
## @item forward: Insert(x, y, T) of Chickering (2002), adding x -> y and directing into y the
## edges from T, a set of y's undirected neighbours not adjacent to x; valid when T with NA (y's
## neighbours adjacent to x) is a clique and every semi-directed path from y to x meets it;
## @item backward: Delete(x, y, H), removing x -> y or x - y and directing from y (and x) the
## edges to H, a subset of NA; valid when NA without H is a clique;
## @item turning: an edge y -> x of a DAG of the class (compelled, or undirected in @var{C})
## turned into x -> y, where in that DAG a clique Sy of y's undirected neighbours points into y
## and a clique Sx of x's into x, the other neighbours of each being its children (the turning
## phase of Hauser and Buehlmann, 2012); valid when no other path from y to x could be directed
## in that DAG and the graph so directed has a consistent extension.  A turn that leaves the
## class as it was (a covered edge) is not a move.
## @end enumerate
## When the turning phase has moved, the three phases run again.  Then a tabu phase over
## classes takes the best valid operator of any of the three kinds even when it lowers the
## score, a node pair just changed being tabu for @qcode{"tabu_length"} moves (default 30)
## unless the move beats the best class met, until @qcode{"tabu_steps"} moves bring no better
## class; from the best class met the three phases run again, and the tabu phase after them
## when they moved.  By default the tabu phase may make half as many moves without a better class
## as the phases before it made in that round, at least 2 and at most 20: its cost follows what
## the search finds (a class of eight edges: four moves), and every better class gives it that
## many again.  @code{"tabu_steps", 0} leaves the tabu phase out.  Each move is scored on one
## DAG of the class by the one or two families it changes; with a score-equivalent score (BDeu,
## BIC) every DAG of the class has that score.  The K2 score is not score-equivalent: with it
## the class's score is that of the DAG @code{info.dag} (the one the lists below give), each
## move's gain is taken on that DAG of the class it leads to, and a move of the greedy phases
## must raise it.  So every greedy move raises one function of the class and the tabu phase
## stops after its moves without a better class: every search ends, whatever the score or ties.
##
## @strong{Column order.}  The operators are defined on the class alone, so a permutation of the
## columns of @var{data} gives the same class with its rows and columns permuted.  Where moves
## raise the score by the same amount the search takes the first in a fixed order, and that
## order comes from the data: the columns are ranked by a key of their values
## (@code{dagk.column_keys}: the arity, the counts of each value, largest first, the pattern of
## values up to their labels, then the values themselves) and the search runs on the columns in
## that order, so a permuted file gives the same class and the same @code{info.dag} whenever its
## columns differ.  Only columns equal value for value (a duplicated column) rank by their column
## number, and then the class is the same up to the exchange of such columns.  In rank order,
## the operator met first wins: in the tabu phase an insert before a delete before a turn; then
## the operator whose child y ranks lowest; then, for an insert, the smaller set T (sets of one
## size in @code{nchoosek} order of their ranks) and the lower-ranked x, for a delete or a turn
## the lower-ranked x and then the smaller set.  Gains below 1e-9 of the score's size count as
## none.

## Options (names in any case), as @code{learn_dag} has them:
## @table @asis
## @item @qcode{"arity"}
## one arity per column; by default each column's largest value.
## @item @qcode{"score"}, @qcode{"ess"}
## @qcode{"bdeu"} (default, with @qcode{"ess"}, default 1), @qcode{"k2"} or @qcode{"bic"}.
## @item @qcode{"max_parents"}
## no limit by default (as @code{Inf}); when given, an operator whose new family of y would have
## more parents is not taken.  (Another DAG of the class may give a node more parents than
## that.)  The sets T and S are drawn from at most 1024 subsets of y's neighbours per node, the
## smaller first, so without a limit a node's operators number at most 1024 per other node (a
## turn's, 1024 per end), each family scored once in time linear in the records however many
## parents it has.  On the standard networks the time is that of a limit of 3 (the sets that
## are cliques of neighbours are few); a node with ten or more undirected neighbours that form
## a clique makes the lists long, and a list that would not fit in memory is refused with the
## figures (identifier @code{dagkernels:ges:memory}), naming @qcode{"max_parents"} as the cure.
## @item @qcode{"blacklist"}, @qcode{"whitelist"}
## n x n logical.  No operator adds or turns an edge the blacklist forbids in that direction,
## or directs an edge against either list; a pair forbidden both ways is never joined.  The
## whitelist's edges are in the start class and never deleted.  The search moves only to
## classes with a DAG that respects both lists (no compelled edge against them, and the lists'
## directions given to undirected edges adding no v-structure and no cycle), so the class
## @var{C} always has one and @code{info.dag} is such a DAG.
## @item @qcode{"tabu_length"}, @qcode{"tabu_steps"}
## the tabu phase's list length (default 30) and its moves without a better class before it
## stops (default: half the moves of the phases before it, 2 to 20; 0 for no tabu phase).
## @item @qcode{"verbose"}
## one line per phase with its moves and time; on by default when the work is long.
## @end table
##
## @var{info} holds @code{score} (of @code{info.dag}, as @code{score_dag} gives it),
## @code{node_scores}, @code{dag} (a DAG of the class), @code{moves} (counts per phase:
## @code{insert}, @code{delete}, @code{turn}, @code{tabu}, the last the moves of the tabu phase
## that led to its best class), @code{move_list} (one row per move: kind 1 insert, 2 delete, 3
## turn; x; y; the score after it), @code{rounds}, @code{families_scored} and @code{time}
## (seconds: @code{check}, @code{forward}, @code{backward}, @code{turning}, @code{tabu},
## @code{total}).
##
## The search keeps every node's operators with their score changes; after a move only the
## nodes whose neighbourhood it changed (an edge at the node or at a neighbour of it) have theirs
## made again, and only the families not met before are scored, in one @code{familyScores} call
## that spreads them over threads.  The clique conditions are checked as the lists are made,
## the path conditions on the operator chosen; one found invalid is set aside until its node's
## list is made again, or until no other operator raises the score.
##
## Errors are those of @code{learn_dag}'s options and records, each naming what is wrong.
##
## @example
## data = [1 1 1; 2 2 2; 2 2 1; 1 1 1; 2 2 2; 1 2 2; 2 1 2; 1 1 1];
## [C, info] = learn_ges (data);
## dag = pdag_to_dag (C);
## @end example
## @seealso{learn_dag, cpdag, pdag_to_dag, score_dag}
## @end deftypefn
function [C, info] = learn_ges (data, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  clock0 = tic ();
  allowed = {"arity", "score", "ess", "max_parents", "blacklist", "whitelist", "tabu_length", ...
             "tabu_steps", "verbose"};
  [data, opts, given] = dagk.learn_options ("learn_ges", data, allowed, varargin{:});
  check = toc (clock0);
  [C, info] = dagk.ges_search (data, opts, fieldnames (given));
  info.time.check = check;
  info.time.total = toc (clock0);
endfunction

%!test
%! ## A collider 1 -> 3 <- 2 sampled with many records is found with both edges compelled.
%! rand ("seed", 3);
%! N = 4000;
%! a = 1 + (rand (N, 1) < 0.5);
%! b = 1 + (rand (N, 1) < 0.5);
%! c = 1 + (a == 2 | b == 2);
%! flip = rand (N, 1) < 0.1;
%! c(flip) = 3 - c(flip);
%! [C, info] = learn_ges ([a, b, c]);
%! assert (C, logical ([0 0 1; 0 0 1; 0 0 0]));
%! assert (info.score, score_dag (info.dag, [a, b, c]), 1e-9 * abs (info.score));
%!error <learn_ges: option "start" does not exist> learn_ges ([1 2; 2 1], "start", false (2))
%!error <Invalid call> learn_ges ()

%!demo
%! ## Records of the collider a -> c <- b with c -> d: greedy equivalence search finds the class,
%! ## whose edges are all compelled, and a DAG of it.
%! rand ("state", 3);
%! N = 5000;
%! u = rand (N, 4);
%! a = 1 + (u(:, 1) < 0.5);
%! b = 1 + (u(:, 2) < 0.4);
%! c = 1 + (u(:, 3) < 0.1 + 0.4 * (a == 2) + 0.4 * (b == 2));
%! d = 1 + (u(:, 4) < 0.2 + 0.6 * (c == 2));
%! [C, info] = learn_ges ([a b c d]);
%! C
%! printf ("score %.1f after %d moves\n", info.score, rows (info.move_list));
%! dag = pdag_to_dag (C)
